/*
 * Matches what the clerk holds against the accepted inputs and turns the match into a product. The
 * precheck stores its result in currentIndex, and both lookups read that one index, so input and
 * product belong to the same entry until the precheck runs again.
 */
#include "stations/cheese_machine.hpp"

#include <algorithm>

#include "level/assistant_character.hpp"

namespace velmora {

bool CheeseMachine::CanCharacterHoldItem(std::int32_t) {
    const AssistantCharacter* clerk = character.get();
    if (!clerk) {
        return false;
    }
    bool found = false;
    // Left, then right: when both hands qualify, the right hand's item is the one used.
    for (int hand : {AssistantCharacter::kLeft, AssistantCharacter::kRight}) {
        const int held = clerk->ItemIn(hand);
        if (held == 0) {
            continue;
        }
        const auto it = std::find(conditionItemId.begin(), conditionItemId.end(), held);
        if (it != conditionItemId.end()) {
            // With accepted inputs {4, 7} and item 7 in hand, the index becomes 1. Without a match
            // the earlier index stays, so only the return value tells whether one was found.
            currentIndex = static_cast<int>(it - conditionItemId.begin());
            found = true;
        }
    }
    return found;
}

int CheeseMachine::InputId() const {
    if (currentIndex < 0 || currentIndex >= static_cast<int>(conditionItemId.size())) {
        return 0;
    }
    return conditionItemId[static_cast<std::size_t>(currentIndex)];
}

int CheeseMachine::ProductId() const {
    if (currentIndex < 0 || currentIndex >= static_cast<int>(itemId.size())) {
        LogContentErrorOnce(3, "has fewer products than inputs");
        return 0;
    }
    return itemId[static_cast<std::size_t>(currentIndex)];
}

}  // namespace velmora
