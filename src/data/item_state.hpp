#pragma once

#include <cstdint>

namespace velmora {

// The saved level of one room, ingredient or machine.
struct ItemState {
    std::int32_t id = 0;     // catalogue item id
    std::int32_t level = 0;  // 1..5
    double timeStamp = 0;    // start of the upgrade in progress (stamp seconds), 0 when none

    bool operator==(const ItemState&) const = default;
};

// Earlier save layouts kept item levels in three lists of the same shape; they are read only to
// migrate them into `items`.
using MachineState = ItemState;
using IngredientState = ItemState;
using RoomDataState = ItemState;

}  // namespace velmora
