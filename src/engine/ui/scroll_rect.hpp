#pragma once

#include "engine/event/signal.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/pointer_event.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

// A scroll view: `content` (a RectTransform larger than `viewport`) is moved inside `viewport` by
// dragging or scrolling. The normalised position is 0 when the content's left (top) edge lies on
// the viewport's left (top) edge and 1 when its right (bottom) edge lies on the viewport's right
// (bottom) edge; content smaller than the viewport stays at 0. The content is kept inside those
// limits (no overscroll).
//
// Renderer: nothing of its own; give the viewport a RectMask to clip the content.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Ref<RectTransform> viewport;
    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    // Canvas units moved per unit of wheel scroll.
    float scrollSensitivity = 1;
    Signal<Vec2> onValueChanged;

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    bool isDragging() const { return dragging_; }

    // Moves the content by a screen-pixel delta (what a drag does).
    void ScrollBy(Vec2 screenDelta);

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event) override;

private:
    // How far the content can move, in canvas units (never negative).
    Vec2 ScrollRange() const;
    RectTransform* ViewportRect() const;

    bool dragging_ = false;
};

}  // namespace engine
