#pragma once

#include <cstdint>
#include <vector>

namespace velmora {

// How much a level is eased after `id` losses in a row.
struct HelperData {
    std::int32_t id = 0;                 // the lostCount this entry applies to
    std::int32_t speedMult = 0;          // clerk speed bonus, percent
    std::int32_t maxQueue = 0;           // entrance cap; 0 keeps the level's own
    std::int32_t orderIntervalPlus = 0;  // seconds added to the level's orderInterval
    std::int32_t workTimeMult = 0;       // station work-time reduction, percent
    std::int32_t greenTimePlus = 0;      // seconds added to the first patience phase

    // A level's entrance cap with this entry applied.
    std::int32_t MaxQueue(std::int32_t levelMaxQueue) const {
        return maxQueue == 0 ? levelMaxQueue : maxQueue;
    }
    // A station's work duration with this entry applied.
    float WorkTime(float seconds) const {
        return seconds * (1.0f - static_cast<float>(workTimeMult) / 100.0f);
    }
    // The clerk's speed with this entry applied.
    float Speed(float baseSpeed) const {
        return baseSpeed * (1.0f + static_cast<float>(speedMult) / 100.0f);
    }
};

// The pass-helper document.
struct PassHelper {
    std::vector<HelperData> passHelpers;
};

}  // namespace velmora
