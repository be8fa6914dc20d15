#pragma once

#include <cstdint>

namespace velmora {

// Completion of one level in the save.
struct LevelState {
    std::int32_t chapterId = 0;  // hotel
    std::int32_t id = 0;         // level number
    std::int32_t level = 0;      // 0 not completed, 1 completed

    bool completed() const { return level == 1; }
    bool operator==(const LevelState&) const = default;
};

}  // namespace velmora
