/*
 * Plays the named animation on the actor through PlayOn, and records the actor and the game time
 * at which it was started.
 */
#include "level/animate_command.hpp"

#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"

namespace velmora {

AnimateCommand::AnimateCommand(std::string anim, bool isFlip, double clipLength)
    : Command("Animate"), anim(std::move(anim)), clipLength(clipLength), isFlip(isFlip) {}

void AnimateCommand::Execute(engine::GameObject& actorObject) {
    actor = engine::Ref<engine::GameObject>(actorObject);
    PlayOn(actorObject, anim, isFlip);
    timeStamp = actorObject.engine().time().time();
}

}  // namespace velmora
