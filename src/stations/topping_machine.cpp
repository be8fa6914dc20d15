/*
 * Accepts the clerk only while it carries the configured input; an input id of 0 refuses.
 */
#include "stations/topping_machine.hpp"

#include "level/assistant_character.hpp"

namespace velmora {

bool ToppingMachine::CanCharacterHoldItem(std::int32_t) {
    const AssistantCharacter* clerk = character.get();
    return clerk && conditionItemId != 0 && clerk->HaveItem(conditionItemId);
}

}  // namespace velmora
