/*
 * Asks the precheck once, when the command starts, and keeps the answer in canProcess for the
 * later polls. An accepted job plays the run animation and leaves the route to WalkNear, whose
 * returned agent is then polled for arrival.
 */
#include "level/condition_move_command.hpp"

#include "engine/nav/nav_agent.hpp"
#include "engine/scene/game_object.hpp"
#include "level/character_base.hpp"
#include "level/character_walk.hpp"
#include "level/move_command.hpp"

namespace velmora {

ConditionMoveCommand::ConditionMoveCommand(engine::Vec3 target, PrecheckDelegate precheckDelegate,
                                           std::int32_t payLoad, engine::Ref<CommandIndexTag> tag)
    : Command("ConditionMove", tag),
      target(target),
      precheckDelegate(std::move(precheckDelegate)),
      payLoad(payLoad) {}

void ConditionMoveCommand::Execute(engine::GameObject& actorObject) {
    actor = engine::Ref<engine::GameObject>(actorObject);
    canProcess = precheckDelegate ? precheckDelegate(payLoad) : true;
    if (!canProcess) {
        return;
    }
    PlayOn(actorObject, CharacterBase::RUN);
    navAgent = engine::Ref<engine::NavAgent>(WalkNear(actorObject, target));
}

bool ConditionMoveCommand::IsCompleted() {
    if (!canProcess) {
        return true;
    }
    engine::NavAgent* agent = navAgent.get();
    // An actor without an agent, or one whose agent has gone since, counts as finished, so the
    // character's ring can move on.
    return !agent || WalkEnded(*agent, MoveCommand::kArriveDistance);
}

}  // namespace velmora
