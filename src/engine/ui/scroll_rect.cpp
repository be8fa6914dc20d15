/*
 * Moves a content rectangle inside a viewport and expresses its place as 0 to 1 on each axis. The
 * position is not stored: it is worked out from the two rectangles when asked for, and changed by
 * shifting the content's anchoredPosition. Drag and scroll events both go through ScrollBy, which
 * turns pixels into a normalised step and leaves clamping and the change signal to
 * SetNormalizedPosition.
 */
#include "engine/ui/scroll_rect.hpp"

#include <algorithm>

#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

RectTransform* ScrollRect::ViewportRect() const {
    if (RectTransform* v = viewport.get()) {
        return v;
    }
    return gameObject().GetComponent<RectTransform>();
}

Vec2 ScrollRect::ScrollRange() const {
    const RectTransform* view = ViewportRect();
    const RectTransform* c = content.get();
    if (!view || !c) {
        return {0, 0};
    }
    const Vec2 viewSize = view->size();
    const Vec2 contentSize = c->size();
    return {std::max(0.0f, contentSize.x - viewSize.x), std::max(0.0f, contentSize.y - viewSize.y)};
}

Vec2 ScrollRect::normalizedPosition() const {
    const RectTransform* view = ViewportRect();
    const RectTransform* c = content.get();
    if (!view || !c) {
        return {0, 0};
    }
    const Vec2 range = ScrollRange();
    const Rect v = view->LocalRect();
    const Rect r = c->LocalRect();
    // The content scrolls left/up as the position grows: the offset of its leading edge.
    const float x = range.x > 0 ? std::clamp((v.x - r.x) / range.x, 0.0f, 1.0f) : 0.0f;
    // With a viewport 300 high and content 500 high the range is 200, so content whose top lies 50
    // above the viewport's top gives 0.25. The range test also prevents a division by zero when
    // the content fits.
    const float y = range.y > 0 ? std::clamp((v.y - r.y) / range.y, 0.0f, 1.0f) : 0.0f;
    return {x, y};
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    RectTransform* view = ViewportRect();
    RectTransform* c = content.get();
    if (!view || !c) {
        return;
    }
    const Vec2 range = ScrollRange();
    const Vec2 target{std::clamp(position.x, 0.0f, 1.0f), std::clamp(position.y, 0.0f, 1.0f)};
    const Rect v = view->LocalRect();
    const Rect r = c->LocalRect();
    const Vec2 before = normalizedPosition();
    if (horizontal) {
        // The rectangle moves one for one with anchoredPosition, so adding the gap between the
        // wanted and the current edge works for any anchors.
        c->anchoredPosition.x += (v.x - target.x * range.x) - r.x;
    }
    if (vertical) {
        c->anchoredPosition.y += (v.y - target.y * range.y) - r.y;
    }
    // Measured again instead of reusing the target, so a request that moves nothing, such as one
    // on a switched-off axis, sends no signal.
    const Vec2 after = normalizedPosition();
    if (!(after == before)) {
        onValueChanged.Invoke(after);
    }
}

void ScrollRect::ScrollBy(Vec2 screenDelta) {
    const RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) {
        return;
    }
    Canvas* canvas = c->rootCanvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const Vec2 range = ScrollRange();
    Vec2 position = normalizedPosition();
    // Dragging the content right/down moves the view towards its start.
    if (horizontal && range.x > 0) {
        position.x -= screenDelta.x / scale / range.x;
    }
    if (vertical && range.y > 0) {
        // A drag of 30 pixels down at scale 1.5 is 20 canvas units, which over a range of 200
        // lowers the position by 0.1.
        position.y -= screenDelta.y / scale / range.y;
    }
    SetNormalizedPosition(position);
}

void ScrollRect::OnBeginDrag(const PointerEvent&) {
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    if (dragging_) {
        ScrollBy(event.delta);
    }
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEvent& event) {
    ScrollBy(event.delta * scrollSensitivity);
}

}  // namespace engine
