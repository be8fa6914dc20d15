#pragma once

#include "engine/math/vec.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

// The root of a tree of UI elements drawn over the world. A canvas covers the whole screen; its
// children are laid out in canvas units on a surface of the reference resolution adapted to the
// screen's shape, then multiplied by scaleFactor() to give screen pixels.
//
// Renderer: draw every active canvas after the world, in ascending sortOrder (ties: scene load
// order, then tree order), and inside a canvas its elements depth first in tree order (a later
// sibling is drawn over an earlier one). A canvas nested inside another one is drawn as part of its
// parent (its sortOrder is ignored).
class Canvas : public Component {
public:
    Vec2 referenceResolution{1280, 720};
    // 0: scale with the screen width, 1: with the height, in between: a geometric blend.
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    // Screen pixels per canvas unit for the current screen.
    float scaleFactor() const;
    // The canvas's own rectangle in canvas units: (0, 0) to the screen size / scaleFactor().
    Rect canvasRect() const;
    // The screen size in pixels, from the engine's Screen system.
    Vec2 screenSize() const;
    // Whether this canvas has no canvas above it.
    bool isRootCanvas() const;
};

}  // namespace engine
