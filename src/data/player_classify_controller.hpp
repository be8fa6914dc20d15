#pragma once

#include <cstdint>

#include "data/player_classify_data.hpp"
#include "engine/scene/singleton.hpp"

namespace velmora {

// Sorts the player into a class by progress; the class selects the advert settings.
class PlayerClassifyController : public engine::Singleton<PlayerClassifyController> {
public:
    PlayerClassifyController() { persistent_ = true; }

    PlayerClassifyData playerClassifyData;

    // Reads "player_classify_data" (remote value or the shipped document). Runs while the save
    // loads.
    void LoadData();
    // 2 above the second level threshold, 1 above the first, else 0.
    std::int32_t GetPlayerClassifyLevel() const;
    // The entries of the player's class; null when the table has none for it.
    const AdsSettings* GetAdsSettings() const;
    const AdsFullCondition* GetAdsFullCondition() const;
};

}  // namespace velmora
