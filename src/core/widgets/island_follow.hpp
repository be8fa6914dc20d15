#pragma once

#include "engine/event/connection.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace velmora {

// Parallax on the world map: whenever the map (`scroll`) moves, this object's horizontal position
// becomes followRatio × the island's horizontal position, that position clamped to −100…100.
class IslandFollow : public engine::Component {
public:
    static constexpr float kLimit = 100;

    engine::Ref<engine::GameObject> island;
    engine::Ref<engine::ScrollRect> scroll;
    float followRatio = 0.5f;

    void Follow();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Connection scrolled_;  // to the scroll rect while enabled
};

}  // namespace velmora
