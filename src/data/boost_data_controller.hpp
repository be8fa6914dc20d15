#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/boost_wrap.hpp"
#include "engine/scene/singleton.hpp"

namespace velmora {

// The boosts of the catalogue and when each one becomes available.
class BoostDataController : public engine::Singleton<BoostDataController> {
public:
    // Looks up a player-facing text by key, with the English text to use when there is none.
    using Localize =
        std::function<std::string(const std::string& key, const std::string& fallback)>;

    BoostDataController() { persistent_ = true; }

    BoostWrap boosts;
    const std::vector<BoostData>& Boosts() const { return boosts.boosts; }

    // The boost with that id, or null.
    const BoostData* GetBoostData(int boostType) const;
    // Available once the player's next level is at or beyond the boost's "hotel_level".
    bool IsBoostUnlocked(int boostType) const;
    // The unlocked boosts in catalogue order.
    std::vector<BoostData> UnlockedBoosts() const;
    // "Unlock at Level {0} of {1}." localised, with the level number and the hotel's name.
    std::string GetBoostUnlockMessage(int boostType) const;

    // Overrides where the message text comes from; by default the engine's localisation table when
    // it is up, else the English fallback.
    void SetLocalize(Localize localize) { localize_ = std::move(localize); }

protected:
    void OnRegistered() override;

private:
    Localize localize_;
};

}  // namespace velmora
