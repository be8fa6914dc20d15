#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// Fields common to every upgradeable item of a hotel: rooms, ingredients and machines.
// Upgrade arrays are indexed by the item's current level L: element L is the step from L to L+1.
struct ItemData {
    std::int32_t hotelId = 0;  // set at load to the owning hotel's id
    std::int32_t id = 0;       // unique across every item of every hotel
    std::int32_t level = 1;    // level in a new save
    std::int32_t unlock = 1;   // machines: first level number (within the hotel) where it is active
    std::string name;
    std::vector<std::int32_t> upgradePrices;              // coins per step
    std::vector<std::int32_t> upgradeGem{0, 0, 0, 0, 0};  // gems per step, 0 = no gem option
    std::vector<std::int32_t> upgradeDuration;            // minutes of real time per step

    // The highest level the item can reach.
    std::int32_t MaxLevel() const { return static_cast<std::int32_t>(upgradeDuration.size()); }
};

}  // namespace velmora
