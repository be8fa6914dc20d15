/*
 * Gathers the world labels that have something to draw and works out where they appear on screen.
 * WorldTextDrawOrder walks the scenes through Collect and sorts the result back to front;
 * PlaceWorldText turns one label into screen pixels through the WorldView. The list holds
 * non-owning pointers, valid only while the components live.
 */
#include "engine/ui/world_text.hpp"

#include <algorithm>
#include <cmath>

#include "engine/automation/state_hasher.hpp"
#include "engine/engine.hpp"
#include "engine/ui/world_view.hpp"

namespace engine {

namespace {

void Collect(GameObject& object, std::vector<WorldText*>& out) {
    if (!object.activeSelf()) {
        // Stopping here leaves out the whole subtree, so children need no check of their parents.
        return;
    }
    for (WorldText* t : object.GetComponents<WorldText>()) {
        if (t->enabled() && !t->text.empty() && t->fontSize > 0) {
            out.push_back(t);
        }
    }
    for (size_t i = 0; i < object.childCount(); ++i) {
        Collect(object.child(i), out);
    }
}

}  // namespace

void WorldText::HashState(StateHasher& hasher) const {
    hasher.Text(text).Text(font).Reals(fontSize, outlineWidth).Colour(color).Colour(tint);
    hasher.Int(sortingOrder).Bool(outline).Colour(outlineColor);
}

WorldTextPlacement PlaceWorldText(const WorldText& text, const WorldView& view) {
    const Transform& t = text.transform();
    WorldTextPlacement placed;
    placed.center = view.WorldToScreen(t.position().xy());
    placed.pixelSize = text.fontSize * std::abs(t.lossyScale().y) * view.pixelsPerUnit();
    // A 32 pixel label with outlineWidth 0.08 gets 2.56 pixels; a 10 pixel one would get 0.8 and
    // is raised to 1.
    placed.outlinePixels = text.outline ? std::max(1.0f, placed.pixelSize * text.outlineWidth) : 0;
    placed.color = {text.color.r * text.tint.r, text.color.g * text.tint.g,
                    text.color.b * text.tint.b, text.color.a * text.tint.a};
    return placed;
}

std::vector<WorldText*> WorldTextDrawOrder(Engine& engine) {
    std::vector<WorldText*> out;
    std::vector<Scene*> scenes{&engine.scenes().persistentScene()};
    for (const auto& s : engine.scenes().Scenes()) {
        // The persistent scene is already first in the list; adding it again would collect its
        // labels twice.
        if (Scene* scene = s.get(); scene && scene != scenes.front()) {
            scenes.push_back(scene);
        }
    }
    for (Scene* scene : scenes) {
        for (size_t i = 0; i < scene->rootCount(); ++i) {
            GameObject& root = scene->root(i);
            if (!root.destroyRequested()) {
                Collect(root, out);
            }
        }
    }
    // The sort must be stable: labels with equal z and sortingOrder keep the tree order in which
    // they were collected.
    std::stable_sort(out.begin(), out.end(), [](const WorldText* a, const WorldText* b) {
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
