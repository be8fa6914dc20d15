/*
 * Runs one showing of the offer to carry on with a stopped level. OnEnable clears the flags and
 * settles what the showing offers: from the loop whether a limit was reached, from the save
 * whether it is free; price() then keeps its answer until the next showing. A purchase goes
 * straight to ActiveSecondChance, while an advert gets there through OnAdFinished and EarnReward;
 * both end in CloseAfterGrant. A refusal takes CloseRoutine and grants nothing. busy_ lets in one
 * of these paths at a time, and with a loop present each must reach its
 * OnPlayerCloseSecondChancePanel, because the loop waits for that call.
 */
#include "screens/level/second_chance_state.hpp"

#include <algorithm>

#include "ads/interstitial_policy.hpp"
#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "data/data_controller.hpp"
#include "data/level_data.hpp"
#include "engine/anim/animator.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/ui/button.hpp"
#include "level/game_controller.hpp"
#include "online/game_services.hpp"
#include "online/i_ad_service.hpp"
#include "online/i_analytics_service.hpp"
#include "screens/level/level_boost_effects.hpp"
#include "screens/level/second_chance_tutorial.hpp"

namespace velmora {

namespace {

// Gives false for a missing save as well as for a missing mark, so a caller that acts on "not yet
// marked" has to check the save itself, as OnEnable does.
bool HasMark(const DataController* data, std::int32_t mark) {
    if (!data || !data->gameData) {
        return false;
    }
    const auto& marks = data->gameData->tutorialsData;
    return std::find(marks.begin(), marks.end(), mark) != marks.end();
}

// Accepts null, so a FindChild result can be passed straight in and a piece the layout lacks is
// skipped.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

}  // namespace

bool SecondChanceState::ShouldShowSecondChanceWithVideo(engine::Engine& engine) {
    return HasMark(DataController::Instance(engine), kFreeGivenMark) &&
           engine.system<GameServices>().ads().IsRewardedReady(kAdsName);
}

// Free wins over everything (0), then a reached limit (50), then a broken condition (30). With
// limit and condition both in play the price is 50, and ActiveSecondChance applies both grants for
// it.
std::int32_t SecondChanceState::price() const {
    if (shouldFreeSecondChance_) {
        return 0;
    }
    return limitReached_ ? kLimitPrice : kViolatePrice;
}

// Reads closeButton and withAdvert, so both have to be set before this runs.
void SecondChanceState::Awake() {
    OnClick("Window/BuyButton", &SecondChanceState::OnClickBuy);
    OnClick(closeButton, &SecondChanceState::OnClickClose);
    if (withAdvert) {
        OnClick("Window/VideoButton", &SecondChanceState::OnClickWatchAds);
    }
}

void SecondChanceState::OnEnable() {
    // The closing paths leave busy_ set, so without this reset a reopened panel would ignore its
    // buttons.
    busy_ = false;
    adShowing_ = false;
    shouldFreeSecondChance_ = false;
    GameController* loop = controller();
    // Held for the whole showing so that texts, pictures and price agree. Without a loop the panel
    // shows the broken-condition offer.
    limitReached_ = loop && loop->LimitReach();
    PlayClip("Appear");

    SetText("Window/Title", Localized("second_chance", "Second chance"));
    SetText(closeButton + "/Label", Localized("no_thanks", "No thanks"));
    SetText("Window/Description",
            limitReached_ ? Localized("sc_limit_des", "+3 Guests, +60 Seconds")
                          : Localized("sc_violate_des", "Continue\n+1 Yummy Candy, +1 Magic Hat"));
    if (withAdvert) {
        SetText("Window/AdsDescription",
                limitReached_ ? Localized("sc_limit_des_ads", "+1 Guest, +20 Seconds")
                              : Localized("sc_violate_des_ads", "Continue"));
        SetText("Window/VideoButton/Label", Localized("watch_ad", "Watch"));
    }
    SetShown(gameObject().FindChild("Window/Items/MoreGuests"), limitReached_);
    SetShown(gameObject().FindChild("Window/Items/Boosts"), !limitReached_);

    engine::GameObject* area = gameObject().FindChild("Window/BuyButton/Price");
    // Back to the paid look first, since an earlier showing may have left the free mark on.
    SetShown(area ? area->FindChild("GemIcon") : nullptr, true);
    SetShown(area ? area->FindChild("Cost") : nullptr, true);
    SetShown(area ? area->FindChild("Free") : nullptr, false);

    DataController* data = DataController::Instance(engine());
    GameServices& services = engine().system<GameServices>();
    // With no save neither branch runs: the paid price is shown and OnClickBuy turns the press
    // down.
    if (HasMark(data, kFreeGivenMark)) {
        if (withAdvert && services.ads().IsRewardedReady(kAdsName)) {
            services.analytics().LogEvent("ad_show_opportunity",
                                          {{"source", std::string(kAdsName)}});
        }
    } else if (data && data->gameData) {
        // The first second chance ever is a gift: marked in the save at once, so that leaving
        // the level now cannot earn a second free one.
        SetShown(area ? area->FindChild("GemIcon") : nullptr, false);
        SetShown(area ? area->FindChild("Cost") : nullptr, false);
        SetShown(area ? area->FindChild("Free") : nullptr, true);
        data->gameData->tutorialsData.push_back(kFreeGivenMark);
        data->SaveData();
        // Has to be set before the price text below is written, as price() reads it.
        shouldFreeSecondChance_ = true;
        SecondChanceTutorial::Open(*this);
    }
    SetText("Window/BuyButton/Price/Cost", std::to_string(price()));
    SetText("Window/BuyButton/Price/Free", Localized("free", "Free"));
    SetText("Window/BuyButton/Label", Localized("continue", "Continue"));
    // Decided once here; Update can only take the offer away, so an advert that becomes ready
    // later does not bring it back in this showing.
    ShowVideoOffer(withAdvert && services.ads().IsRewardedReady(kAdsName));
    if (engine::GameObject* video = gameObject().FindChild("Window/VideoButton")) {
        // A rewarded advert leaves the button disabled, so it is enabled again for the new
        // showing.
        if (auto* button = video->GetComponent<engine::Button>()) {
            button->SetInteractable(true);
        }
    }
    // The retry count is the parameter's name and 1 its value: a second retry is sent as "2" = 1.
    services.analytics().LogEvent("continues_show",
                                  {{std::to_string(loop ? loop->retryCount : 0), std::int64_t{1}}});
}

void SecondChanceState::OnDisable() {
    // A reward arriving after the panel closed is not for this showing.
    adShowing_ = false;
    // The pop-up of the free offer belongs to this showing only.
    if (engine::GameObject* tutorial = gameObject().FindChild(SecondChanceTutorial::kObjectName)) {
        engine().Destroy(tutorial);
    }
}

// The busy_ test keeps the button in place while an advert runs, when readiness may drop. If that
// advert gives nothing, busy_ clears and the next Update hides the offer unless another one is
// ready.
void SecondChanceState::Update() {
    // An advert offer stays only while an advert is ready to show.
    if (withAdvert && !busy_ && !engine().system<GameServices>().ads().IsRewardedReady(kAdsName)) {
        ShowVideoOffer(false);
    }
}

void SecondChanceState::ShowVideoOffer(bool shown) const {
    SetShown(gameObject().FindChild("Window/VideoButton"), shown);
    SetShown(gameObject().FindChild("Window/AdsDescription"), shown);
}

// The closing routines wait a fixed time and not for the clip, so a panel without an animator
// still closes.
void SecondChanceState::PlayClip(const char* clip) const {
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
        animator->Play(clip);
    }
}

void SecondChanceState::OnClickBuy() {
    if (busy_) {
        return;
    }
    DataController* data = DataController::Instance(engine());
    if (!data || !data->gameData) {
        engine::Log::Error("second chance: no save to pay from");
        return;
    }
    // The refusals come before busy_ is set, so the panel stays usable after them. With 20 gems
    // against a price of 50, the shop is asked for the missing 30.
    const std::int32_t cost = price();
    if (data->Gem() < cost) {
        if (openShop) {
            openShop(cost - data->Gem());
        } else {
            engine::Log::Info("second chance: ", cost - data->Gem(), " gems short and no shop");
        }
        return;
    }
    busy_ = true;
    IAnalyticsService& analytics = engine().system<GameServices>().analytics();
    // A free showing skips the payment, its save and the spending event, but still gets the full
    // gem grant below.
    if (cost > 0) {
        data->AddGem(-cost);
        data->SaveData();
        analytics.LogEvent(analytics::kEventSpendVirtualCurrency,
                           {{analytics::kParameterVirtualCurrencyName, std::string("gem")},
                            {analytics::kParameterValue, std::int64_t{cost}},
                            {analytics::kParameterItemName, std::string("retry")}});
    }
    // retryCount is read after the grant, so a change the grant makes to it is in the reported
    // number.
    const GameController* loop = controller();
    ActiveSecondChance(false);
    analytics.LogEvent("continues_gem",
                       {{std::to_string(loop ? loop->retryCount : 0), std::int64_t{1}}});
}

void SecondChanceState::OnClickWatchAds() {
    IAdService& ads = engine().system<GameServices>().ads();
    if (busy_ || !withAdvert || !ads.IsRewardedReady(kAdsName)) {
        return;
    }
    busy_ = true;
    // Set before ShowRewarded, so that a result delivered during the call itself is still
    // accepted.
    adShowing_ = true;
    if (engine::GameObject* video = gameObject().FindChild("Window/VideoButton")) {
        if (auto* button = video->GetComponent<engine::Button>()) {
            button->SetInteractable(false);
        }
    }
    engine().system<InterstitialPolicy>().NoteRewardedShown();
    // The advert can outlast the panel; the callback checks the reference and drops the result if
    // the state is gone.
    engine::Ref<SecondChanceState> self(*this);
    ads.ShowRewarded(kAdsName, [self](AdResult result) {
        if (SecondChanceState* state = self.get()) {
            state->OnAdFinished(result);
        }
    });
}

void SecondChanceState::OnAdFinished(AdResult result) {
    if (!adShowing_) {
        return;
    }
    // Cleared on the first result, so a repeated callback cannot grant twice.
    adShowing_ = false;
    if (result == AdResult::Rewarded) {
        // busy_ stays set through the delay and the closing, which keeps the other buttons from
        // starting a second continue or a refusal.
        StartRoutine(EarnReward());
        return;
    }
    // Closed early or not shown: nothing is given and the offer stays.
    busy_ = false;
    if (engine::GameObject* video = gameObject().FindChild("Window/VideoButton")) {
        if (auto* button = video->GetComponent<engine::Button>()) {
            button->SetInteractable(true);
        }
    }
}

engine::Routine SecondChanceState::EarnReward() {
    // Real time: the game is frozen while the panel is up.
    co_await engine::wait::RealSeconds(kRewardDelaySeconds);
    engine().system<GameServices>().analytics().LogEvent("ad_watched",
                                                         {{"source", std::string(kAdsName)}});
    ActiveSecondChance(true);
}

// The loop is asked again for its limit and condition; limitReached_ only serves the display and
// the price. A free purchase arrives with isAdsReward false and so counts as a gem one.
void SecondChanceState::ActiveSecondChance(bool isAdsReward) {
    GameController* loop = controller();
    if (!loop) {
        engine::Log::Error("second chance: no level loop to continue");
        return;
    }
    GameServices& services = engine().system<GameServices>();
    // Testers are left out of the two "used_retry" events only; the other events here are sent for
    // them too.
    const bool report = !services.isTester();
    const std::vector<AnalyticsParameter> level = {
        {analytics::kParameterLevelName, loop->LevelName()}};
    // Both grants apply when the limit was reached with a condition broken.
    if (loop->LimitReach()) {
        // An advert adds 1 guest and 20 seconds, a purchase 3 guests and 60 seconds.
        if (isAdsReward) {
            loop->AddCustomerAndTime(kAdGuests, kAdSeconds);
        } else {
            loop->AddCustomerAndTime(kGemGuests, kGemSeconds);
            if (report) {
                services.analytics().LogEvent("used_retry_hetkhach", level);
            }
        }
    }
    if (loop->IsConditionViolate()) {
        // The magic hat and candy effects belong to the purchase; clearing the condition through
        // SecondChance() happens for an advert too.
        if (!isAdsReward) {
            MagicHatEffect(engine());
            CandyEffect(engine());
            if (report) {
                services.analytics().LogEvent("used_retry_vipham_condition", level);
            }
        }
        loop->SecondChance();
    }
    // The loop waits on this flag; a continue that granted nothing must not leave it hanging.
    loop->OnPlayerCloseSecondChancePanel();
    StartRoutine(CloseAfterGrant());
}

// The loop already knows the panel's outcome here. OnGamePlay goes out only after a grant, once
// the closing time has passed and before the machine switches; a refusal sends no such message.
engine::Routine SecondChanceState::CloseAfterGrant() {
    PlayClip("Disappear");
    co_await engine::wait::RealSeconds(kCloseSeconds);
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->SendMessage(Message(VekMessageType::OnGamePlay));
    }
    if (engine::ScreenMachine* m = machine()) {
        m->SwitchState(0);
    }
}

void SecondChanceState::OnClickClose() {
    if (busy_) {
        return;
    }
    busy_ = true;
    StartRoutine(CloseRoutine());
}

// Unlike after a grant, the loop is told only once the closing time has passed, with nothing added
// or cleared.
engine::Routine SecondChanceState::CloseRoutine() {
    PlayClip("Disappear");
    co_await engine::wait::RealSeconds(kCloseSeconds);
    if (GameController* loop = controller()) {
        loop->OnPlayerCloseSecondChancePanel();
    }
    if (engine::ScreenMachine* m = machine()) {
        m->SwitchState(0);
    }
}

}  // namespace velmora
