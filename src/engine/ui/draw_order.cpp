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

void CollectCanvas(GameObject& object, Canvas* canvas, bool clipped, Rect clip,
                   std::vector<UiDrawItem>& out) {
    if (!object.activeSelf()) {
        return;
    }
    if (object.GetComponent<RectMask>()) {
        if (const RectMask* mask = object.GetComponent<RectMask>(); mask->enabled()) {
            if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
                const Rect r = rect->ScreenRect();
                clip = clipped ? Intersect(clip, r) : r;
                clipped = true;
            }
        }
    }
    for (Graphic* g : object.GetComponents<Graphic>()) {
        if (g->enabled()) {
            out.push_back({g, canvas, clipped, clip});
        }
    }
    for (size_t i = 0; i < object.childCount(); ++i) {
        CollectCanvas(object.child(i), canvas, clipped, clip, out);
    }
}

void FindCanvases(GameObject& object, std::vector<CanvasBatch>& batches) {
    if (!object.activeSelf()) {
        return;
    }
    if (Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->enabled()) {
        CanvasBatch batch{canvas, batches.size(), {}};
        CollectCanvas(object, canvas, false, {}, batch.items);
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
