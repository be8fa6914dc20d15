#pragma once

#include <cstdint>

namespace velmora {

// Boost and currency ids. The same numbers are item ids in rewards and in the save; a reward's
// display slot is the id divided by 1000000.
enum class BoostType : std::int32_t {
    Gem = 0,
    MoveSpeed = 1000000,
    WorkSpeed = 2000000,
    DoubleCoin = 3000000,
    Magic = 4000000,
    Candy = 5000000,
    Heart = 6000000,
    Coin = 7000000,
};

// The five kinds a player can own and take into a level (the others are currencies).
inline constexpr bool IsOwnableBoost(BoostType type) {
    return type == BoostType::MoveSpeed || type == BoostType::WorkSpeed ||
           type == BoostType::DoubleCoin || type == BoostType::Magic || type == BoostType::Candy;
}

// Whether `id` names one of the eight ids above.
inline constexpr bool IsBoostTypeId(std::int32_t id) {
    return id >= 0 && id <= 7000000 && id % 1000000 == 0;
}

}  // namespace velmora
