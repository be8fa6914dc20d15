#pragma once

#include <cstdint>
#include <vector>

#include "data/item_data.hpp"

namespace velmora {

// A guest room. Arrays are indexed by room level - 1.
struct RoomData : ItemData {
    std::vector<std::int32_t> checkInRewards;  // coins when a guest takes the room
    std::vector<std::int32_t> checkoutReward;  // coins at check-out
    std::vector<std::int32_t> ordersWaitTime;  // seconds of patience per in-room order
};

}  // namespace velmora
