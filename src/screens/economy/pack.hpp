#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A reward bundle. Boost ids are BoostType values.
struct Pack {
    std::string id;  // the bundle's name, the source of its earn records ("progress_box")
    std::int32_t gem = 0;
    std::int32_t coin = 0;
    std::int32_t unlimitedHeartTime = 0;  // seconds of unlimited energy
    std::vector<std::int32_t> items;      // boost ids
    std::vector<std::int32_t> amounts;    // one count per entry of items
};

// The display slot of a reward kind: 0 gems, 1..5 the boosts, 6 unlimited energy, 7 coins.
inline constexpr int kPackSlots = 8;
inline constexpr int kGemSlot = 0;
inline constexpr int kHeartSlot = 6;
inline constexpr int kCoinSlot = 7;
inline constexpr int PackSlotOf(std::int32_t boostId) {
    return boostId / 1000000;
}

// A "Packs" document ({"packs": [pack, ...]}); throws std::runtime_error naming what is wrong.
std::vector<Pack> ParsePacks(std::string_view json);

}  // namespace velmora
