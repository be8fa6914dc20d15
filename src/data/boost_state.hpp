#pragma once

#include <cstdint>

namespace velmora {

// The player's stock of one boost kind.
struct BoostState {
    std::int32_t id = 0;  // BoostType value
    std::int32_t quantity = 0;
    bool firstTime = false;  // the first use of each kind is free

    // A state as a new save creates it.
    static BoostState Create(std::int32_t id, std::int32_t quantity) {
        return {id, quantity, true};
    }

    bool operator==(const BoostState&) const = default;
};

}  // namespace velmora
