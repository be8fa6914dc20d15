#pragma once

#include <cstdint>

namespace velmora {

// One guest of a level, in arrival order.
struct CustomerData {
    float appearDelay = 5;         // seconds after the previous release
    std::int32_t roomId = 0;       // the room the guest wants
    std::int32_t preOrder = 0;     // > 0: visits the pre-order station after taking the room
    std::int32_t totalOrder = 0;   // orders placed inside the room
    std::int32_t postOrder = 0;    // > 0: visits the after-check-out station
    std::int32_t preCheckIn = 0;   // != 0: visits the pre-check-in station first
    std::int32_t preCheckOut = 0;  // > 0: visits the after-order station before checking out
};

}  // namespace velmora
