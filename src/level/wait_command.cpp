/*
 * Starts a guest's wait and then polls it through a weak role reference; the target is set before
 * DoWait begins the wait.
 */
#include "level/wait_command.hpp"

#include "engine/scene/game_object.hpp"
#include "level/character_base.hpp"

namespace velmora {

WaitCommand::WaitCommand(engine::Ref<engine::GameObject> target, WaitTimes waitTimes)
    : Command("Wait"), waitTimes(waitTimes), target(target) {}

void WaitCommand::Execute(engine::GameObject& actorObject) {
    actor = engine::Ref<engine::GameObject>(actorObject);
    if (auto* waiting = actorObject.GetComponent<IWaitingCharacter>()) {
        guest_ = RoleRef<IWaitingCharacter>(*waiting);
        waiting->SetWaitTarget(target);
        waiting->DoWait(waitTimes);
    }
    PlayOn(actorObject, CharacterBase::IDLE);
}

bool WaitCommand::IsCompleted() {
    // guest_ is empty if the actor had no waiting role, so such a command completes at once.
    const IWaitingCharacter* waiting = guest_.get();
    return !waiting || waiting->IsWaitDone();
}

}  // namespace velmora
