#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// How often one rewarded-advert placement may be offered.
struct AdsSetting {
    std::string adsName = "default";
    std::int32_t adsQuota = 1;        // rewarded views allowed in a window
    std::int32_t adsCooldown = 1800;  // seconds after the last view before it is offered again
};

// The placement settings of one player class.
struct AdsSettings {
    std::vector<AdsSetting> adsSettings;
};

}  // namespace velmora
