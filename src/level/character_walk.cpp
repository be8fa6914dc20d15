/*
 * Starts a character's walk and judges when it is over. WalkNear first makes sure the agent has a
 * destination and replaces it once a walkable point is found; WalkEnded is then polled with that
 * agent.
 */
#include "level/character_walk.hpp"

#include "engine/engine.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_system.hpp"
#include "engine/scene/game_object.hpp"

namespace velmora {

void KeepDestination(engine::NavAgent& agent) {
    if (!agent.hasDestination()) {
        agent.SetDestination(agent.position());
    }
}

bool WalkEnded(const engine::NavAgent& agent, float threshold) {
    if (!agent.hasDestination() || agent.arrived()) {
        return true;
    }
    return (agent.destination() - agent.position()).Length() < threshold;
}

engine::NavAgent* WalkNear(engine::GameObject& actor, engine::Vec3& target) {
    auto* agent = actor.GetComponent<engine::NavAgent>();
    if (!agent) {
        return nullptr;
    }
    KeepDestination(*agent);
    // The search is flat, on x and y only, so the target's z is carried over by hand.
    const auto point = actor.engine().system<engine::NavSystem>().NearestWalkablePoint(
        target.xy(), kWalkableSearchRadius);
    if (point) {
        target = {point->x, point->y, target.z};
        agent->SetDestination(*point);
    }
    return agent;
}

}  // namespace velmora
