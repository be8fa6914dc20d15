#pragma once

#include <vector>

#include "engine/ui/rect.hpp"

namespace engine {

class Engine;
class Canvas;
class Graphic;
class SpriteRenderer;

// One UI graphic to draw, with its clip rectangle (the intersection of the RectMasks above it, in
// screen pixels; `clipped` is false when no mask applies).
struct UiDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    bool clipped = false;
    Rect clip;
    // The graphic's RectTransform::ScreenRect(), worked out during the walk.
    Rect screenRect;
};

// Every active and enabled UI graphic of the loaded scenes, back to front: root canvases by
// ascending sortOrder (ties: the persistent scene, then scenes in load order, then tree order), and
// inside each canvas depth first in tree order. The renderer draws this list; the input router hits
// it from the end.
std::vector<UiDrawItem> UiDrawOrder(Engine& engine);

// Every active and enabled world sprite of the loaded scenes, back to front (z descending, then
// sortingOrder ascending, then tree order).
std::vector<SpriteRenderer*> WorldDrawOrder(Engine& engine);

}  // namespace engine
