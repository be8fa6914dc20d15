#pragma once

#include <cstdint>

#include "stations/hand_machine.hpp"

namespace velmora {

// Makes its product from nothing: the clerk needs only a free hand. Its smoke shows as soon as
// the clerk starts, also when the step then fails.
class KebabMachine : public HandMachine {
public:
    std::int32_t itemId = 0;  // the product

    bool CanCharacterHoldItem(std::int32_t payload) override;
    void OnSelect() override { OnSelectKebab(); }
    void OnSelectKebab() { SelectMachine(); }
    const char* KindName() const override { return "KebabMachine"; }

protected:
    bool StartsAtFirstFrame() const override { return false; }
    int InputId() const override { return 0; }
    int ProductId() const override { return itemId; }
    bool SmokeFromWorkCall() const override { return true; }
};

}  // namespace velmora
