#pragma once

#include <cstdint>
#include <optional>

#include "engine/math/vec.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

class Canvas;

// The rectangle of a UI element, placed relative to the rectangle of its parent element.
// Coordinates are canvas units with y downwards: anchor (0, 0) is the parent's top-left corner and
// (1, 1) its bottom-right corner.
//
// The anchors fix a reference region in the parent; the element's size is that region's size plus
// sizeDelta (so with equal anchors sizeDelta is simply the size). anchoredPosition moves the pivot
// away from the anchor reference point (the anchors blended by the pivot). pivot (0..1 in the
// element's own rectangle) is also the centre of the object's Transform scale, so scaling a button
// shrinks it about its pivot. The object's Transform position and yaw are not used for layout; a
// renderer may turn an element by its Transform yaw about the pivot.
//
// An object with a root Canvas always fills the whole canvas (its anchors are ignored).
class RectTransform : public Component {
public:
    void HashState(StateHasher& hasher) const override;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{0, 0};

    // Sets equal anchors and pivot and a fixed size at an offset (the common case).
    void Place(Vec2 anchor, Vec2 size, Vec2 position = {0, 0});
    // Fills the parent with margins (left, top, right, bottom) in canvas units.
    void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

    // The unscaled rectangle in the parent element's canvas units.
    Rect LocalRect() const;
    // The size of LocalRect().
    Vec2 size() const;
    // The rectangle in canvas units of the root canvas, with every Transform scale on the way.
    Rect CanvasRect() const;
    // The rectangle in screen pixels (CanvasRect() × the canvas's scale factor).
    Rect ScreenRect() const;
    // The root canvas above (or on) this element, if any.
    Canvas* rootCanvas() const;
    // Whether a screen point lies inside ScreenRect().
    bool ContainsScreenPoint(Vec2 screenPoint) const { return ScreenRect().Contains(screenPoint); }

    // The RectTransform of the parent object, or null at the top of a UI tree.
    RectTransform* parentRect() const;

private:
    // Maps a point from this element's parent-local canvas space (unscaled) into root canvas space.
    Vec2 MapToRoot(Vec2 point) const;

    // rootCanvas()'s answer at the scene manager's tree version rootCanvasVersion_.
    mutable Ref<Canvas> rootCanvas_;
    mutable std::uint64_t rootCanvasVersion_ = 0;
    mutable bool rootCanvasKnown_ = false;
};

}  // namespace engine
