/*
 * Turns station states and bubble types into fixed text, with "Unknown" for a value outside the
 * enum.
 */
#include "stations/machine_states.hpp"

namespace velmora {

const char* MachineStateName(MachineStates state) {
    switch (state) {
        case MachineStates::Standby:
            return "Standby";
        case MachineStates::Working:
            return "Working";
        case MachineStates::Completed:
            return "Completed";
    }
    // Reached only with a value that has no enumerator, such as 3 cast to MachineStates.
    return "Unknown";
}

const char* BubbleTypeName(BubbleType type) {
    switch (type) {
        case BubbleType::FULLHAND:
            return "FULLHAND";
        case BubbleType::WORKING:
            return "WORKING";
        case BubbleType::MISSING:
            return "MISSING";
        case BubbleType::NOROOM:
            return "NOROOM";
    }
    return "Unknown";
}

}  // namespace velmora
