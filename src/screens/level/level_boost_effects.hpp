#pragma once

#include <string>

#include "engine/math/vec.hpp"

namespace engine {
class Engine;
class GameObject;
class Scene;
}  // namespace engine

namespace velmora {

// The two in-level boosts' effects on every loaded scene. Neither checks nor uses up the player's
// stock: the in-level boost button checks its stock, applies the effect and only then consumes
// one, and the bought second chance applies both for free.

// Yummy candy: every guest waiting with a running patience clock starts that wait over (liked
// again, "Idle", a candy pops above it), and every guest room puts its order on show back to the
// start of its first phase (the guest in the room likes it again and gets a candy too).
void CandyEffect(engine::Engine& engine);

// Magic hat: every dirty guest room is tidied at once, and every unlocked station that is not a
// guest room finishes its work at once, each with a hat popping above it.
void MagicHatEffect(engine::Engine& engine);

// The effect pop: a picture that grows from nothing, rises and fades a little, gone after
// kBoostPropSeconds of game time. `designUnit` is world units of one design unit.
inline constexpr double kBoostPropSeconds = 0.55;  // game time until the pop is removed
inline constexpr double kBoostPropTween = 0.75;    // game time of the grow, rise and fade
inline constexpr float kBoostPropAlpha = 0.75f;    // the pictures' alpha at the tween's end
engine::GameObject& SpawnBoostProp(engine::Scene& scene, const std::string& sprite, engine::Vec3 at,
                                   float designUnit);

// Sprites and sound of the effects.
inline constexpr const char* kCandyPropSprite = "icon_boost_candy";
inline constexpr const char* kHatPropSprite = "icon_boost_magic";
inline constexpr const char* kUseBoostClip = "star";

}  // namespace velmora
