#pragma once

#include <cstdint>
#include <vector>

#include "data/item_data.hpp"

namespace velmora {

// A station. Arrays are indexed by machine level - 1.
struct MachineData : ItemData {
    std::vector<float> workTimes;                   // seconds of work or service
    std::vector<std::int32_t> count;                // capacity: stock, slots or active units
    std::vector<float> activeTimes{0, 0, 0, 0, 0};  // seconds a started station keeps running
};

}  // namespace velmora
