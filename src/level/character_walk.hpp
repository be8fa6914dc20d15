#pragma once

#include "engine/math/vec.hpp"

namespace engine {
class GameObject;
class NavAgent;
}  // namespace engine

namespace velmora {

// How far around a move's target a walkable point is looked for, in world units.
inline constexpr float kWalkableSearchRadius = 4;

// Gives an agent that has nowhere to go its own position as destination, so that a move whose
// target cannot be used ends where the character stands instead of never.
void KeepDestination(engine::NavAgent& agent);

// The walk is over: the agent is within `threshold` world units of its destination, or it has
// arrived at the end of its path (which, for a destination out of reach, is the reachable point
// nearest it), or it has nowhere to go. A character must never wait for ever in front of a point
// it cannot reach.
bool WalkEnded(const engine::NavAgent& agent, float threshold);

// Sends the actor's agent (returned; none without one) to the walkable point nearest `target`
// within kWalkableSearchRadius and moves `target` onto that point, keeping its z. Without such a
// point the agent keeps the destination it had (its own position if it had none).
engine::NavAgent* WalkNear(engine::GameObject& actor, engine::Vec3& target);

}  // namespace velmora
