/*
 * Builds the flat lists that tell a renderer what to draw and in which order. For UI, it finds the
 * outermost enabled canvases, walks each tree once while handing down layout, scaling and
 * clipping, and then joins the batches by sortOrder. For the world, it gathers the enabled sprites
 * and sorts them by depth. Both start from the same active roots, and both sorts are stable, so
 * ties keep the order of the walk.
 */
#include "engine/ui/draw_order.hpp"

#include <algorithm>
#include <functional>

#include "engine/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprite_renderer.hpp"

namespace engine {

namespace {

// Active root objects of every loaded scene: the persistent scene first, then in load order.
template <class Fn>
void ForEachActiveRoot(Engine& engine, Fn&& fn) {
    std::vector<Scene*> scenes{&engine.scenes().persistentScene()};
    for (const auto& s : engine.scenes().Scenes()) {
        // The persistent scene is already first in the list, so it is skipped here to avoid
        // drawing it twice.
        if (Scene* scene = s.get(); scene && scene != scenes.front()) {
            scenes.push_back(scene);
        }
    }
    for (Scene* scene : scenes) {
        for (size_t i = 0; i < scene->rootCount(); ++i) {
            GameObject& root = scene->root(i);
            if (root.activeSelf() && !root.destroyRequested()) {
                fn(root);
            }
        }
    }
}

// Rectangles that don't overlap give zero size, not a negative one: spans 0..10 and 20..30 give x
// 20 and width 0.
Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax());
    const float y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

struct CanvasBatch {
    Canvas* canvas;
    size_t order;
    std::vector<UiDrawItem> items;
};

// Maps unscaled canvas units to root canvas units: p' = p × scale + offset.
struct Mapping {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
    Vec2 Apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    // This mapping after a scale of `s` about `pivot`.
    Mapping Then(Vec2 pivot, Vec2 s) const {
        // q = pivot + (p - pivot) × s, then this mapping.
        const Vec2 innerOffset{pivot.x - pivot.x * s.x, pivot.y - pivot.y * s.y};
        // For example, a scale of 2 about pivot 10 under an identity mapping gives offset -10: 10
        // stays at 10 and 15 moves to 20.
        return {{scale.x * s.x, scale.y * s.y},
                {innerOffset.x * scale.x + offset.x, innerOffset.y * scale.y + offset.y}};
    }
};

// The walk carries what RectTransform would recompute for every element: the parent's rectangle
// and the scaling of everything above, so that each rectangle costs one step.
struct Walk {
    Canvas* canvas;
    Rect canvasRect;
    float scaleFactor;
    std::vector<UiDrawItem>* out;
};

Rect MappedScreenRect(const Walk& walk, const Mapping& m, Rect local) {
    const Vec2 a = m.Apply({local.x, local.y});
    const Vec2 b = m.Apply({local.xMax(), local.yMax()});
    // A negative scale swaps the corners, so they are put in order again to keep width and height
    // from going negative.
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    const float f = walk.scaleFactor;
    return {x0 * f, y0 * f, (std::max(a.x, b.x) - x0) * f, (std::max(a.y, b.y) - y0) * f};
}

// Anchors mark out a span of the parent, sizeDelta is added to its size, and the pivot places the
// result. In a parent 100 wide from 0, with both anchors and the pivot at 0.5, sizeDelta 20 and
// anchoredPosition 10, the width is 20, the pivot lands at 60 and x is 50.
Rect LayOut(const RectTransform& rect, Rect parent) {
    const float minX = parent.x + parent.width * rect.anchorMin.x;
    const float minY = parent.y + parent.height * rect.anchorMin.y;
    const float maxX = parent.x + parent.width * rect.anchorMax.x;
    const float maxY = parent.y + parent.height * rect.anchorMax.y;
    const float width = (maxX - minX) + rect.sizeDelta.x;
    const float height = (maxY - minY) + rect.sizeDelta.y;
    const float pivotX = minX + (maxX - minX) * rect.pivot.x + rect.anchoredPosition.x;
    const float pivotY = minY + (maxY - minY) * rect.pivot.y + rect.anchoredPosition.y;
    return {pivotX - width * rect.pivot.x, pivotY - height * rect.pivot.y, width, height};
}

// Visits an object before its children, so parents are drawn beneath them. Mapping and clip are
// passed by value, so what one branch changes never reaches its siblings.
void CollectCanvas(const Walk& walk, GameObject& object, bool isRoot, Rect parentLocal,
                   Mapping mapping, bool clipped, Rect clip) {
    // An inactive object ends the walk here with its whole subtree, which is why testing
    // activeSelf alone is enough.
    if (!object.activeSelf()) {
        return;
    }
    const RectTransform* rect = object.GetComponent<RectTransform>();
    Rect local = walk.canvasRect;
    Rect screen = MappedScreenRect(walk, mapping, local);
    Rect childParent = walk.canvasRect;
    Mapping childMapping;  // children of an object without a rectangle start over at the canvas
    if (rect || isRoot) {
        // The root canvas fills the screen whatever its own RectTransform says; only its pivot and
        // scale are used.
        local = isRoot ? walk.canvasRect : LayOut(*rect, parentLocal);
        const Vec2 pivot = rect ? rect->pivot : Vec2{0.5f, 0.5f};
        const Vec3 s = object.transform().localScale();
        childMapping = mapping.Then(
            {local.x + local.width * pivot.x, local.y + local.height * pivot.y}, {s.x, s.y});
        // Uses the mapping with the object's own scale in it, since that scale resizes the object
        // as well as its children.
        screen = MappedScreenRect(walk, childMapping, local);
        childParent = local;
    }
    // Done before the graphics are collected, so a mask also clips those on its own object. Nested
    // masks can only narrow the clip.
    if (const RectMask* mask = object.GetComponent<RectMask>(); mask && mask->enabled() && rect) {
        clip = clipped ? Intersect(clip, screen) : screen;
        clipped = true;
    }
    for (const auto& c : object.components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get());
            g && g->enabled() && !g->destroyRequested()) {
            walk.out->push_back({g, walk.canvas, clipped, clip, screen});
        }
    }
    for (size_t i = 0; i < object.childCount(); ++i) {
        CollectCanvas(walk, object.child(i), false, childParent, childMapping, clipped, clip);
    }
}

void FindCanvases(GameObject& object, std::vector<CanvasBatch>& batches) {
    if (!object.activeSelf()) {
        return;
    }
    // The search stops at an enabled canvas, because CollectCanvas takes in everything below it,
    // nested canvases included. A disabled canvas doesn't stop it, so an enabled one further down
    // gets its own batch.
    if (Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->enabled()) {
        CanvasBatch batch{canvas, batches.size(), {}};
        const Walk walk{canvas, canvas->canvasRect(), canvas->scaleFactor(), &batch.items};
        CollectCanvas(walk, object, true, walk.canvasRect, {}, false, {});
        batches.push_back(std::move(batch));
        return;
    }
    for (size_t i = 0; i < object.childCount(); ++i) {
        FindCanvases(object.child(i), batches);
    }
}

void CollectSprites(GameObject& object, std::vector<SpriteRenderer*>& out) {
    if (!object.activeSelf()) {
        return;
    }
    for (SpriteRenderer* s : object.GetComponents<SpriteRenderer>()) {
        if (s->enabled()) {
            out.push_back(s);
        }
    }
    for (size_t i = 0; i < object.childCount(); ++i) {
        CollectSprites(object.child(i), out);
    }
}

}  // namespace

std::vector<UiDrawItem> UiDrawOrder(Engine& engine) {
    std::vector<CanvasBatch> batches;
    ForEachActiveRoot(engine, [&](GameObject& root) { FindCanvases(root, batches); });
    std::stable_sort(batches.begin(), batches.end(),
                     [](const CanvasBatch& a, const CanvasBatch& b) {
                         return a.canvas->sortOrder < b.canvas->sortOrder;
                     });
    std::vector<UiDrawItem> out;
    for (auto& batch : batches) {
        out.insert(out.end(), batch.items.begin(), batch.items.end());
    }
    return out;
}

std::vector<SpriteRenderer*> WorldDrawOrder(Engine& engine) {
    std::vector<SpriteRenderer*> out;
    ForEachActiveRoot(engine, [&](GameObject& root) { CollectSprites(root, out); });
    // Larger z comes first and so lies underneath; sortingOrder decides only between sprites at
    // exactly the same z.
    std::stable_sort(out.begin(), out.end(), [](SpriteRenderer* a, SpriteRenderer* b) {
        const float za = a->transform().position().z;
        const float zb = b->transform().position().z;
        if (za != zb) {
            return za > zb;
        }
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

}  // namespace engine
