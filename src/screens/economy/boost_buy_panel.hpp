#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "data/boost_type.hpp"
#include "engine/event/connection.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/time/freeze.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace velmora {

enum class AdResult;

// The boost shop panel: sells one boost kind for gems (one for 30, a lot for 80) or gives one for
// a rewarded advert. Play is frozen for as long as the panel exists (a hold of its own, so it
// never un-freezes a pause or a tutorial under it). A purchase moves the panel to its claim card;
// the boosts are credited only when the player presses Claim, which also closes the panel.
// Every spend button ignores presses once one was accepted until the panel is gone, so two taps
// (also in one frame) spend once. An advert that is closed early or fails gives nothing and
// leaves the advert offer open. The back key works as the close button, or as Claim once the
// boosts are paid for; it does nothing while an advert is on screen or a reward is on its way.
class BuyBoostPanel : public engine::Component {
public:
    static constexpr const char* kAdPlacement = "freeBoost";
    static constexpr int kLotAmount = 3;           // boosts sold by the second gem button
    static constexpr double kCloseSeconds = 0.25;  // real time from Close to the panel's end
    static constexpr double kAdRewardSeconds =
        0.1;  // real time from the advert's reward to the card

    std::array<std::int32_t, 2> prices{30, 80};  // gems for one boost, and for the lot
    std::string openClip = "button_click";       // a clip of content/Audio/clips.json

    // Builds a panel covering `canvas` (an object under a Canvas) for `type`, opens it and
    // returns it. `onClose` runs once when the panel closes (after a purchase, an advert reward or
    // the close button).
    static BuyBoostPanel& Open(engine::GameObject& canvas, BoostType type,
                               std::function<void()> onClose = {});

    BoostType boostType() const { return type_; }
    // The gem buttons: amount 1 costs prices[0], any other amount prices[1].
    void OnClickBuyBoost(int amount);
    void ClickAd();
    void OnClickClose();
    // Credits the boosts of the claim card and closes.
    void OnClickClaim();
    // The back key; returns whether the panel took it.
    bool OnBack();

    // What the panel shows, for tests and reports.
    bool isClosing() const { return closing_; }
    bool isClaiming() const { return claimAmount_ > 0; }
    int claimAmount() const { return claimAmount_; }
    bool isAdOffered() const;
    // The last purchase refused for want of gems (the shop would open here).
    bool lackedGems() const { return lackedGems_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Init(BoostType type, std::function<void()> onClose);
    void Build();
    void ShowOffers();
    void ShowClaim(int amount);
    void OnAdResult(AdResult result);
    engine::Routine RewardAfterAdvert();
    engine::Routine CloseLater();

    BoostType type_ = BoostType::Candy;
    std::function<void()> onClose_;
    engine::FreezeHold freeze_;
    engine::Connection backKey_;  // to the application events while enabled
    bool spent_ = false;          // a purchase or an advert was accepted: spend buttons are dead
    bool adRunning_ = false;      // an advert is on screen, its answer not yet in
    bool closing_ = false;
    bool lackedGems_ = false;
    int claimAmount_ = 0;  // boosts waiting on the claim card (0: the offers show)
    engine::Ref<engine::GameObject> offers_;
    engine::Ref<engine::GameObject> claim_;
    engine::Ref<engine::GameObject> closeButton_;
    engine::Ref<engine::Button> adButton_;
    engine::Ref<engine::GameObject> gemRow_;
    engine::Ref<engine::Text> claimText_;
    engine::Ref<engine::Text> notice_;
};

// The sprite of a boost kind's icon ("icon_boost_candy", ...); empty for a currency.
const char* BoostIconSprite(BoostType type);
// The enumeration name of a boost kind ("MoveSpeed"), as analytics name gem sources.
const char* BoostTypeName(BoostType type);

}  // namespace velmora
