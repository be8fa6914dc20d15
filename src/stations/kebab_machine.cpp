/*
 * Reports whether the station has a clerk who can hold another item, whatever the payload.
 */
#include "stations/kebab_machine.hpp"

#include "level/assistant_character.hpp"

namespace velmora {

bool KebabMachine::CanCharacterHoldItem(std::int32_t) {
    const AssistantCharacter* clerk = character.get();
    return clerk && clerk->CanHoldItem();
}

}  // namespace velmora
