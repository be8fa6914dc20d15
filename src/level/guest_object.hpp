#pragma once

#include "engine/math/vec.hpp"
#include "level/level_layout.hpp"

namespace engine {
class Scene;
}

namespace velmora {

class CustomerController;

// The walking speed of every guest, design units per second.
inline constexpr float kGuestSpeed = 3;

// Builds a guest of look `look` as an inactive root "Guest" of `scene` at `position` (world
// units, `designUnit` world units to a design unit): its CustomerController with the look's ring
// size, a NavAgent at the guest speed, a TriggerBody so the line heads' zones see it, an Animator,
// and its parts: "Body" (the look's picture, turned to face the walk), the patience clocks
// "ClockFront" (over the head, used at a line's head) and "ClockBack" (the one in use elsewhere),
// "HappyStatus", "CoinBoost" and "CoinText" (the coin number). Its wanted-item icons come from
// the level's ProductFactory. The caller fills in the guest's level data and activates it.
CustomerController* BuildGuest(const GuestTemplate& look, engine::Scene& scene,
                               engine::Vec3 position, float designUnit);

}  // namespace velmora
