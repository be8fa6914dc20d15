/*
 * Moves a layer sideways in proportion to an island, driven by scroll events rather than by a
 * per-frame update. The subscription lives from OnEnable to OnDisable.
 */
#include "core/widgets/island_follow.hpp"

#include <algorithm>

#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace velmora {

namespace {

// UI objects are measured by anchored position and others by local position, the same choice
// Follow makes when writing.
float HorizontalOf(const engine::GameObject& object) {
    if (const auto* rect = object.GetComponent<engine::RectTransform>()) {
        return rect->anchoredPosition.x;
    }
    return object.transform().localPosition().x;
}

}  // namespace

void IslandFollow::OnEnable() {
    if (engine::ScrollRect* s = scroll.get()) {
        scrolled_ = s->onValueChanged.AddListener([this](engine::Vec2) { Follow(); });
    }
}

void IslandFollow::OnDisable() {
    // The listener captures this, so it must not outlive the enabled period.
    scrolled_.Disconnect();
}

// With a ratio of 0.5, an island at 300 is clamped to 100 and gives 50; one at −60 gives −30.
void IslandFollow::Follow() {
    const engine::GameObject* target = island.get();
    if (!target) {
        return;
    }
    // The island's position is bounded first, so the parallax layer moves at most
    // followRatio × kLimit either way.
    const float x = followRatio * std::clamp(HorizontalOf(*target), -kLimit, kLimit);
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition.x = x;
    } else {
        engine::Vec3 p = transform().localPosition();
        p.x = x;
        transform().SetLocalPosition(p);
    }
}

}  // namespace velmora
