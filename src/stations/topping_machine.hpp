#pragma once

#include <cstdint>

#include "stations/hand_machine.hpp"

namespace velmora {

// Turns its one input into its product. No body and no smoke. Cut short (the magic hat), its
// clock shows the last tenth of a second and the step ends at its next frame.
class ToppingMachine : public HandMachine {
public:
    static constexpr double kCutShortSeconds = 0.1;

    std::int32_t itemId = 0;           // the product
    std::int32_t conditionItemId = 0;  // the accepted input

    bool CanCharacterHoldItem(std::int32_t payload) override;
    void OnSelect() override { OnSelectTopping(); }
    void OnSelectTopping() { SelectMachine(); }
    const char* KindName() const override { return "ToppingMachine"; }

protected:
    bool StartsAtFirstFrame() const override { return true; }
    int InputId() const override { return conditionItemId; }
    int ProductId() const override { return itemId; }
    double CutShortRemain() const override { return kCutShortSeconds; }
};

}  // namespace velmora
