/*
 * Sends a guest towards its place in line and enters it in the reception lines in the same call,
 * before it arrives.
 */
#include "level/move_to_queue_command.hpp"

#include "engine/nav/nav_agent.hpp"
#include "engine/scene/game_object.hpp"
#include "level/character_base.hpp"
#include "level/character_walk.hpp"

namespace velmora {

MoveToQueueCommand::MoveToQueueCommand(engine::Vec3 target, ICustomerLines& lines)
    : Command("MoveToQueue"), target(target), lines(lines) {}

void MoveToQueueCommand::Execute(engine::GameObject& actorObject) {
    actor = engine::Ref<engine::GameObject>(actorObject);
    navAgent = engine::Ref<engine::NavAgent>(actorObject.GetComponent<engine::NavAgent>());
    if (navAgent) {
        // Set directly, with no search for a nearby walkable point as MoveCommand does.
        navAgent->SetDestination(target.xy());
    }
    PlayOn(actorObject, CharacterBase::RUN);
    // If the lines are gone the guest still walks, but is not registered.
    if (ICustomerLines* reception = lines.get()) {
        reception->AddCustomerToQueue(actorObject);
    }
}

bool MoveToQueueCommand::IsCompleted() {
    engine::NavAgent* agent = navAgent.get();
    return !agent || WalkEnded(*agent, kArriveDistance);
}

}  // namespace velmora
