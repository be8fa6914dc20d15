#pragma once

#include <cstdint>
#include <vector>

#include "stations/hand_machine.hpp"

namespace velmora {

// Turns one of several inputs the clerk brings into its product: input conditionItemId[i] makes
// itemId[i]. When both hands hold an accepted input, the right hand's is used.
class CheeseMachine : public HandMachine {
public:
    std::vector<std::int32_t> itemId;           // products, entry i made from input i
    std::vector<std::int32_t> conditionItemId;  // accepted inputs
    int currentIndex = 0;                       // the input found in the clerk's hands

    bool CanCharacterHoldItem(std::int32_t payload) override;
    void OnSelect() override { OnSelectKebab(); }
    void OnSelectKebab() { SelectMachine(); }
    const char* KindName() const override { return "CheeseMachine"; }

protected:
    bool StartsAtFirstFrame() const override { return true; }
    int InputId() const override;
    int ProductId() const override;
};

}  // namespace velmora
