#pragma once

#include <cstdint>
#include <vector>

#include "data/boost_type.hpp"
#include "screens/economy/pack.hpp"

namespace engine {
class Random;
}

namespace velmora {

// The box every fifth passed level (counted over all hotels) gives, and the reward panel skin it
// is shown in.
struct ProgressBox {
    Pack pack;
    int skin = 1;  // 1 the small box (five levels), 2 the big box (ten levels)
};

// Whether `totalPassed` levels earn a box (a positive multiple of five).
inline constexpr bool EarnsProgressBox(int totalPassed) {
    return totalPassed > 0 && totalPassed % 5 == 0;
}

// Draws the box for `totalPassed` levels from `random`: one draw in 0..99 picks the row, a second
// the amount (or the boost). The big box's boost row falls back to its gem row when `unlocked` is
// empty, so a player who has unlocked no boost yet still gets a reward from that row.
ProgressBox DrawProgressBox(engine::Random& random, int totalPassed,
                            const std::vector<BoostType>& unlocked);

}  // namespace velmora
