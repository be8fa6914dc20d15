/*
 * Routes a command's animation request through the actor's CharacterBase, so that each character
 * class decides how it is played.
 */
#include "level/command.hpp"

#include "engine/scene/game_object.hpp"
#include "level/character_base.hpp"

namespace velmora {

void Command::PlayOn(engine::GameObject& actor, const std::string& anim, bool isFlip) {
    if (auto* character = actor.GetComponent<CharacterBase>()) {
        character->PlayAnimation(anim, isFlip);
    }
}

}  // namespace velmora
