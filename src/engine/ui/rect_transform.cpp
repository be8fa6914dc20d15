/*
 * Turns anchors, pivot, sizeDelta and anchoredPosition into rectangles, first unscaled, then with
 * Transform scales, then in screen pixels. LocalRect recurses through the parent elements up to
 * the canvas rectangle. CanvasRect sends two opposite corners of that result through MapToRoot,
 * which applies one element's scale per step upwards, and ScreenRect multiplies by the canvas's
 * scale factor. This class caches only the root canvas lookup, so layout fields may be changed
 * freely and the next query sees the new values.
 */
#include "engine/ui/rect_transform.hpp"

#include <algorithm>

#include "engine/automation/state_hasher.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

namespace {

Canvas* RootCanvasOn(const GameObject& object) {
    Canvas* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->isRootCanvas() ? canvas : nullptr;
}

}  // namespace

void RectTransform::Place(Vec2 anchor, Vec2 newSize, Vec2 position) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = anchor;
    sizeDelta = newSize;
    anchoredPosition = position;
}

// The negative sizeDelta takes the margins off the full parent region and the offset shifts what
// is left: in a parent 100 wide, left 10 and right 30 give width 60 and offset -10, so the element
// spans 10 to 70.
void RectTransform::Stretch(float left, float top, float right, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(top + bottom)};
    anchoredPosition = {(left - right) / 2, (top - bottom) / 2};
}

RectTransform* RectTransform::parentRect() const {
    GameObject* parent = gameObject().parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    // Asked for by every layout query, each a walk up the tree: the answer holds until the tree
    // next changes (a parent, a component added or gone).
    const std::uint64_t version = engine().scenes().treeVersion();
    // The flag is checked as well because the stored version starts at 0 and could match before
    // any walk was made. A null answer is cached like any other.
    if (rootCanvasKnown_ && rootCanvasVersion_ == version) {
        return rootCanvas_.get();
    }
    Canvas* found = nullptr;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) {
            // No early exit: a Canvas higher up replaces a nested one, so the topmost is returned.
            found = c;
        }
    }
    rootCanvas_ = Ref<Canvas>(found);
    rootCanvasVersion_ = version;
    rootCanvasKnown_ = true;
    return found;
}

Rect RectTransform::LocalRect() const {
    if (Canvas* canvas = RootCanvasOn(gameObject())) {
        return canvas->canvasRect();
    }
    // With neither a parent element nor a canvas this stays an empty rectangle at the origin, so
    // the anchors add nothing and the size is just sizeDelta.
    Rect parent;
    if (const RectTransform* p = parentRect()) {
        parent = p->LocalRect();
    } else if (Canvas* canvas = rootCanvas()) {
        parent = canvas->canvasRect();
    }
    const float minX = parent.x + parent.width * anchorMin.x;
    const float minY = parent.y + parent.height * anchorMin.y;
    const float maxX = parent.x + parent.width * anchorMax.x;
    const float maxY = parent.y + parent.height * anchorMax.y;
    // For anchors spanning 0 to 200, pivot 0.25, sizeDelta -40 and no offset, the width is 160,
    // the pivot lies at 50 and the left edge at 50 - 160 * 0.25 = 10.
    const float width = (maxX - minX) + sizeDelta.x;
    const float height = (maxY - minY) + sizeDelta.y;
    const float refX = minX + (maxX - minX) * pivot.x;
    const float refY = minY + (maxY - minY) * pivot.y;
    const float pivotX = refX + anchoredPosition.x;
    const float pivotY = refY + anchoredPosition.y;
    return {pivotX - width * pivot.x, pivotY - height * pivot.y, width, height};
}

Vec2 RectTransform::size() const {
    const Rect r = LocalRect();
    return {r.width, r.height};
}

Vec2 RectTransform::MapToRoot(Vec2 point) const {
    // Scale about this element's pivot, then hand over to the parent element, whose own scale
    // applies to everything inside it.
    const Rect r = LocalRect();
    const Vec2 pivotPoint{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
    const Vec3 scale = transform().localScale();
    Vec2 mapped{pivotPoint.x + (point.x - pivotPoint.x) * scale.x,
                pivotPoint.y + (point.y - pivotPoint.y) * scale.y};
    // The root canvas object's own scale has been applied by now, but nothing above it takes part.
    if (RootCanvasOn(gameObject())) {
        return mapped;
    }
    if (const RectTransform* p = parentRect()) {
        return p->MapToRoot(mapped);
    }
    return mapped;
}

Rect RectTransform::CanvasRect() const {
    const Rect r = LocalRect();
    const Vec2 a = MapToRoot({r.x, r.y});
    const Vec2 b = MapToRoot({r.xMax(), r.yMax()});
    // A negative scale swaps the mapped corners; sorting them keeps width and height from going
    // negative.
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

Rect RectTransform::ScreenRect() const {
    const Rect r = CanvasRect();
    Canvas* canvas = rootCanvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

void RectTransform::HashState(StateHasher& hasher) const {
    hasher.Vector(anchorMin).Vector(anchorMax).Vector(pivot).Vector(sizeDelta);
    hasher.Vector(anchoredPosition);
}

}  // namespace engine
