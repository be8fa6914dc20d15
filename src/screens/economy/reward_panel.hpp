#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/component.hpp"
#include "screens/economy/pack.hpp"

namespace engine {
class Engine;
}

namespace velmora {

// The one pop-up every reward goes through: a loot box opens, the bundle is laid out, a rewarded
// advert may double it once, and Claim credits it (with flying icons) and closes. It is drawn
// above the pop-up queue rather than queued in it, so that a queued placeholder may wait for it.
class RewardPanel : public engine::Component {
public:
    // After 100 ms of real time, builds a panel (layout "Scenes/Lobby/RewardPanel") over the
    // active scene and initialises it. `onClose` runs when Claim closes it. With `shouldClaim`
    // false the bundle was credited by the caller and is only shown.
    static void Spawn(engine::Engine& engine, Pack pack, bool shouldPlayReward,
                      std::function<void()> onClose, bool shouldClaim, bool canShowAds,
                      std::string adsName, int skin);

    void OnClickWatchAd();
    void OnClickReceiveReward();
    const Pack& pack() const { return pack_; }
    int multiplier() const { return multiplier_; }
    bool hasClaimReward() const { return hasClaimReward_; }

protected:
    Pack pack_;
    int multiplier_ = 1;
    bool hasClaimReward_ = false;
};

}  // namespace velmora
