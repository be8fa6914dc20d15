#pragma once

#include <cstdint>

namespace velmora {

// Where a guest is in its stay; who sets each state is the station or room that hands it on.
enum class CustomerState : std::int32_t {
    Start = 0,
    PreCheckIn = 1,
    PreOrder = 2,
    Ordering = 3,
    AfterOrder = 4,
    PreCheckOut = 5,
    AfterCheckOut = 6,
    Done = 7,
};

}  // namespace velmora
