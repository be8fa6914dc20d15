#pragma once

#include <cstdint>

namespace velmora {

// When full-screen adverts may interrupt, for one player class.
struct AdsFullCondition {
    std::int32_t chapter = 1;          // first chapter with interstitials
    std::int32_t level = 13;           // first level of that chapter
    std::int32_t pauseThreshold = 5;   // pauses that pass without one
    std::int32_t failThreshold = 5;    // losses that pass
    std::int32_t winThreshold = 3;     // wins that pass
    std::int32_t giveUpThreshold = 1;  // give-ups that pass
    std::int32_t adsCooldown = 0;      // game seconds between two interstitials
};

}  // namespace velmora
