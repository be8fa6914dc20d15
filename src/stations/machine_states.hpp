#pragma once

#include <cstdint>

namespace velmora {

// Where a producer stands with its work.
enum class MachineStates : std::int32_t {
    Standby = 0,    // nothing in progress
    Working = 1,    // a step or a batch is running
    Completed = 2,  // a batch is ready
};

// The clerk's feedback bubbles.
enum class BubbleType : std::int32_t {
    FULLHAND = 0,  // both hands full (or nothing the station takes)
    WORKING = 1,   // the station is busy or has nothing yet
    MISSING = 2,   // the clerk lacks the item shown
    NOROOM = 3,    // no free room for the guest at the desk
};

const char* MachineStateName(MachineStates state);
const char* BubbleTypeName(BubbleType type);

}  // namespace velmora
