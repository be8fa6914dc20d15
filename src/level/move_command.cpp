/*
 * Starts a character's walk, then answers from the agent it kept whether that walk is over.
 */
#include "level/move_command.hpp"

#include "engine/nav/nav_agent.hpp"
#include "engine/scene/game_object.hpp"
#include "level/character_base.hpp"
#include "level/character_walk.hpp"

namespace velmora {

MoveCommand::MoveCommand(engine::Vec3 target, engine::Ref<CommandIndexTag> tag)
    : Command("Move", tag), target(target) {}

MoveCommand::MoveCommand(engine::Vec3 target, StartCallback onStartMoving)
    : Command("Move"), target(target), onStartMoving(std::move(onStartMoving)) {}

void MoveCommand::Execute(engine::GameObject& actorObject) {
    actor = engine::Ref<engine::GameObject>(actorObject);
    // Runs before the run animation and the walk are set up, so navAgent is not yet assigned by
    // this call when the callback is invoked.
    if (onStartMoving) {
        onStartMoving(actorObject);
    }
    PlayOn(actorObject, CharacterBase::RUN);
    navAgent = engine::Ref<engine::NavAgent>(WalkNear(actorObject, target));
}

bool MoveCommand::IsCompleted() {
    engine::NavAgent* agent = navAgent.get();
    return !agent || WalkEnded(*agent, kArriveDistance);
}

}  // namespace velmora
