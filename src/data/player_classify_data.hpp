#pragma once

#include <cstdint>
#include <vector>

#include "data/ads_full_condition.hpp"
#include "data/ads_setting.hpp"

namespace velmora {

// The tuning table that sorts players into classes by progress.
struct PlayerClassifyData {
    std::vector<std::int32_t> levelThresholds{15,
                                              40};  // completed levels above which class 1, 2 begin
    std::vector<std::int32_t> moneyThresholds;      // read by the offers
    std::vector<AdsSettings> adsSettingsCollection;   // one per class
    std::vector<AdsFullCondition> adsFullConditions;  // one per class
};

}  // namespace velmora
