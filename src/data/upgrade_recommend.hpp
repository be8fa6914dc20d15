#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// One entry of a hotel's upgrade recommendations: at `level` (within the hotel) the item `itemId`
// should be at least `recommendLevel`.
struct UpgradeRecommend {
    std::int32_t level = 0;
    std::int32_t itemId = 0;
    std::int32_t recommendLevel = 0;

    bool operator==(const UpgradeRecommend&) const = default;

    // Reads "level_item_recommended" entries joined by '-'. An empty string gives none; entries
    // that are not three decimal integers are skipped and listed in `malformed` when it is given.
    static std::vector<UpgradeRecommend> ParseList(const std::string& text,
                                                   std::vector<std::string>* malformed = nullptr);
};

}  // namespace velmora
