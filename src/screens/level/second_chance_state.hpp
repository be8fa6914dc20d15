#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/routine/routine.hpp"
#include "engine/time/freeze.hpp"
#include "screens/level/level_screen_states.hpp"

namespace engine {
class Engine;
}

namespace velmora {

enum class AdResult;

// The second-chance offer after play stopped without success, in a plain variant (gems only) and
// an advert variant (gems, or a rewarded advert for a smaller continue). When the limit was
// reached (time up or every guest done) a continue adds guests and time; when a condition was
// broken it clears the condition counters, and the gem price also buys a magic-hat and a candy
// effect. The very first second chance the player ever sees is free, and comes with the pop-up
// that explains it (SecondChanceTutorial), whose button takes it.
//
// Layout under the state's object: Window/Title, Window/Description, Window/AdsDescription (the
// advert variant), Window/Items/MoreGuests and Window/Items/Boosts (the picture of what the
// offer gives), Window/BuyButton with its price area BuyButton/Price (children: the gem icon, the
// price text "Cost", the free mark "Free"), Window/VideoButton (the advert variant) and the close
// button.
class SecondChanceState : public LevelScreenState {
public:
    // The advert placement of the offer.
    static constexpr const char* kAdsName = "secondChance";
    // The save's tutorial mark that the free first second chance has been given.
    static constexpr std::int32_t kFreeGivenMark = 7;
    static constexpr std::int32_t kLimitPrice = 50;    // gems
    static constexpr std::int32_t kViolatePrice = 30;  // gems
    // What each purchase adds when the limit was reached.
    static constexpr int kGemGuests = 3;
    static constexpr int kGemSeconds = 60;
    static constexpr int kAdGuests = 1;
    static constexpr int kAdSeconds = 20;
    static constexpr double kCloseSeconds = 0.25;       // real time of the closing
    static constexpr double kRewardDelaySeconds = 0.1;  // real time after an advert's reward

    bool withAdvert = false;  // the advert variant
    std::string closeButton = "Window/SecondChanceCloseButton";
    // Opens the gem shop when the player has too few gems (the panel stays); unset until a shop
    // exists, when the press only logs.
    std::function<void(std::int32_t missingGems)> openShop;

    // Whether the loop opens the advert variant: the free first second chance has been given and
    // a rewarded advert is ready.
    static bool ShouldShowSecondChanceWithVideo(engine::Engine& engine);

    void OnClickBuy();
    void OnClickWatchAds();
    void OnClickClose();
    // The price of the gem purchase on this showing.
    std::int32_t price() const;
    bool shouldFreeSecondChance() const { return shouldFreeSecondChance_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnAdFinished(AdResult result);
    void ActiveSecondChance(bool isAdsReward);
    engine::Routine EarnReward();
    engine::Routine CloseAfterGrant();
    engine::Routine CloseRoutine();
    void ShowVideoOffer(bool shown) const;
    void PlayClip(const char* clip) const;

    bool shouldFreeSecondChance_ = false;
    bool limitReached_ = false;
    // Set by the first accepted press of any of the panel's buttons; cleared when the panel
    // opens again or an advert gives nothing.
    bool busy_ = false;
    bool adShowing_ = false;
};

}  // namespace velmora
