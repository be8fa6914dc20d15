/*
 * Offers one heart for gems or for a rewarded advert while energy is short. OnEnable starts a
 * fresh offer, subscribes to data changes and borrows the currency bar's display; OnDisable gives
 * the display back. InitiatePanel is the one place that weighs all the conditions for both
 * buttons, and it runs again on each OnDataChange message, whereas Update refreshes just the
 * countdown. Both ways to earn a heart meet in IncreaseHeart and end by publishing a data change.
 * The flags purchased_, adRunning_ and adRewarded_ keep a heart from being bought or claimed twice
 * in one opening.
 */
#include "screens/economy/refill_energy_state.hpp"

#include <algorithm>
#include <stdexcept>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "core/utils.hpp"
#include "core/widgets/button_effect.hpp"
#include "data/data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/world_view.hpp"
#include "online/game_services.hpp"
#include "online/i_ad_service.hpp"
#include "online/i_analytics_service.hpp"
#include "screens/economy/currency_state.hpp"
#include "screens/economy/energy.hpp"

namespace velmora {

namespace {

constexpr const char* kGemButton = "Window/GemButton";
constexpr const char* kAdButton = "Window/AdButton";
constexpr const char* kCloseButton = "Window/CloseButton";
constexpr const char* kCountDown = "Window/CountDownText";
constexpr float kDisabledAlpha = 0.5f;

// Handle listens for this same message, so publishing also refreshes this panel's buttons. Without
// a message manager nothing is sent.
void PublishDataChange(engine::Engine& engine) {
    if (MessageManager* bus = MessageManager::instance(engine)) {
        bus->SendMessage(Message(VekMessageType::OnDataChange));
    }
}

// Takes null so that callers can pass a component lookup straight in. The colour itself stays as
// it is.
void SetAlpha(engine::Graphic* graphic, float alpha) {
    if (graphic) {
        graphic->color.a = alpha;
    }
}

}  // namespace

void RefillEnergyState::Awake() {
    LevelPanelState::Awake();
    OnClick(kGemButton, &RefillEnergyState::ClickBuyGem);
    OnClick(kAdButton, &RefillEnergyState::ClickWatchAd);
    OnClick(kCloseButton, &RefillEnergyState::ClickClose);
    // Reports a missing child and returns null. The Ref for that widget then stays empty, and the
    // code that uses it later checks for that, so the rest of the panel still works.
    auto find = [this](const char* path) -> engine::GameObject* {
        engine::GameObject* object = gameObject().FindChild(path);
        if (!object) {
            MissingChild(path);
        }
        return object;
    };
    if (engine::GameObject* gem = find(kGemButton)) {
        gemButton_ = gem->GetComponent<engine::Button>();
    }
    if (engine::GameObject* ad = find(kAdButton)) {
        adButton_ = ad->GetComponent<engine::Button>();
    }
    if (engine::GameObject* text = find(kCountDown)) {
        countDownLabel_ = text->GetComponent<engine::Text>();
    }
    SetText("Window/Title", Localized("refill_energy_title", "More energy"));
    SetText("Window/GemButton/Label", std::to_string(energy::kRefillGemPrice));
    SetText("Window/AdButton/Label", Localized("free", "Free"));
}

void RefillEnergyState::OnEnable() {
    if (MessageManager* bus = MessageManager::instance(engine())) {
        subscription_ = bus->Subscribe(VekMessageType::OnDataChange, this);
    }
    // A new opening allows a new purchase and a new advert. adRunning_ is not reset here, because
    // an advert started in an earlier opening may still be waiting for its answer; OnAdResult
    // clears it.
    purchased_ = false;
    adRewarded_ = false;
    lackedGems_ = false;
    LevelPanelState::OnEnable();
    InitiatePanel();
    // InitiatePanel writes the label only when energy is full. This call fills in the running
    // countdown at once, without waiting for the first Update.
    ShowCountDown();
    PlaySound(openClip);
    engine().system<GameServices>().analytics().LogEvent("energy_panel_open");
    if (CurrencyState* bar = CurrencyState::Instance(engine())) {
        bar->ChangeState("EnergyGemState", true);
        // Records that a ReturnToPreviousState is owed to the bar. ClickClose or OnDisable,
        // whichever comes first, pays it and clears the flag.
        barSaved_ = true;
        // The bar's own "+" is hidden while the panel it leads to is open; the ReplenishEnergy
        // call in OnDisable lets it come back.
        if (engine::GameObject* plus = bar->buyEnergyBtn.get()) {
            plus->SetActive(false);
        }
    }
}

void RefillEnergyState::OnDisable() {
    subscription_ = engine::Connection();
    if (CurrencyState* bar = CurrencyState::Instance(engine())) {
        // Left some other way than Close (a world change): the bar still gets its display back.
        if (barSaved_) {
            bar->ReturnToPreviousState();
        }
        // The bar's next pass decides whether the "+" may show; it shows again from now on.
        bar->ReplenishEnergy();
    }
    barSaved_ = false;
    // Each opener names where to go back to; one that does not gets the bare lobby.
    returnState = kEmptyState;
}

void RefillEnergyState::Handle(const Message& message) {
    if (message.type == VekMessageType::OnDataChange) {
        InitiatePanel();
    }
}

// Missing player data counts as full, so that nothing is offered when there is nobody to credit.
bool RefillEnergyState::Full() const {
    const DataController* data = DataController::Instance(engine());
    return !data || data->UnlimitedHeartDuration() > 0 || data->Heart() >= energy::kHeartCap;
}

void RefillEnergyState::InitiatePanel() {
    if (Full()) {
        countDownText_ = Localized("energy_full", "Energy is full.");
        if (engine::Text* label = countDownLabel_.get()) {
            label->text = countDownText_;
        }
        SetEnabled(gemButton_.get(), false);
        SetEnabled(adButton_.get(), false);
        return;
    }
    SetEnabled(gemButton_.get(), !purchased_);
    // An advert is on offer when none was rewarded in this opening, none is running and the ad
    // service has one ready.
    const bool adReady = !adRewarded_ && !adRunning_ &&
                         engine().system<GameServices>().ads().IsRewardedReady(adsName);
    // Logged only when the button goes from off to on. InitiatePanel runs on each data change, and
    // without the second test every refresh with an advert ready would count as another showing.
    // The test has to come before SetEnabled, which changes the state it reads.
    if (adReady && !adButtonEnabled()) {
        engine().system<GameServices>().analytics().LogEvent("ad_show",
                                                             {{"placement", std::string(adsName)}});
    }
    // An advert button that cannot show an advert would take a tap for nothing: it is dimmed.
    SetEnabled(adButton_.get(), adReady);
}

void RefillEnergyState::Update() {
    ShowCountDown();
}

void RefillEnergyState::ShowCountDown() {
    const DataController* data = DataController::Instance(engine());
    if (!data || !data->gameData) {
        return;
    }
    // Clamped so that a period already over reads as 0 and not as a negative time. The timer is
    // updated even when energy is full; only the text is left alone then.
    countDownTimer_ = std::max(0, energy::SecondsToNextHeart(*data, data->NowStamp()));
    if (Full()) {
        return;  // InitiatePanel shows that energy is full
    }
    countDownText_ = Localized("energy_recovers_in", "Energy recovers in") + " " +
                     Utils::FormatTimeSecond(countDownTimer_);
    if (engine::Text* label = countDownLabel_.get()) {
        label->text = countDownText_;
    }
}

void RefillEnergyState::ClickBuyGem() {
    if (purchased_ || closing()) {
        return;  // one purchase per opening: a double tap pays once
    }
    DataController* data = DataController::Instance(engine());
    if (!data || !data->gameData || Full()) {
        return;  // a full bar takes no heart, so it pays nothing
    }
    CurrencyState* bar = CurrencyState::Instance(engine());
    // Too few gems changes no balance: the refusal is noted, the shop entry of the bar is called,
    // and purchased_ stays false so the player can try again in the same opening.
    if (data->Gem() < energy::kRefillGemPrice) {
        lackedGems_ = true;
        if (bar) {
            bar->OnClickShop();
        }
        PublishDataChange(engine());
        return;
    }
    // Set before the heart is added and the change published, so a refresh set off by either one
    // already finds the gem button used up.
    purchased_ = true;
    lackedGems_ = false;
    IncreaseHeart(ButtonPosition(gemButton_.get()), 1);
    // The bar's effect takes the place of the direct deduction, so the price goes through one
    // branch or the other and not through both.
    if (bar) {
        bar->DecreaseGemEffect(energy::kRefillGemPrice);
    } else {
        data->AddGem(-energy::kRefillGemPrice);
    }
    IAnalyticsService& analytics = engine().system<GameServices>().analytics();
    analytics.LogEvent(analytics::kEventSpendVirtualCurrency,
                       {{analytics::kParameterVirtualCurrencyName, std::string("gem")},
                        {analytics::kParameterValue, std::int64_t{energy::kRefillGemPrice}},
                        {analytics::kParameterItemName, std::string("energy")}});
    analytics.LogEvent("energy_panel_purchase");
    PublishDataChange(engine());
}

void RefillEnergyState::IncreaseHeart(engine::Vec3 spawnPos, std::int32_t amount) {
    DataController* data = DataController::Instance(engine());
    if (!data || !data->gameData) {
        return;
    }
    // The bar here adds just the flying hearts. Unlike the gem price in ClickBuyGem, the heart is
    // written to the data below whether or not there is a bar.
    if (CurrencyState* bar = CurrencyState::Instance(engine())) {
        bar->IncreaseHeartEffect(spawnPos, amount);
    }
    // Clamped at the cap; the running period goes on (a bought heart does not restart it).
    data->SetHeartAndStamp(std::min(data->Heart() + amount, energy::kHeartCap),
                           data->gameData->heartTimeStamp);
}

void RefillEnergyState::ClickWatchAd() {
    // adButtonEnabled carries the last verdict of InitiatePanel on whether an advert is ready, so
    // a tap on a dimmed button stops here.
    if (adRunning_ || adRewarded_ || closing() || Full() || !adButtonEnabled()) {
        return;
    }
    // Set before the advert is requested: if the answer came back inside ShowRewarded, setting it
    // afterwards would leave it true and block the button.
    adRunning_ = true;
    SetEnabled(adButton_.get(), false);
    // The advert can outlast the panel. The Ref turns null once the panel is destroyed, and the
    // answer is then dropped.
    engine::Ref<RefillEnergyState> self(*this);
    engine().system<GameServices>().ads().ShowRewarded(adsName, [self](AdResult result) {
        if (RefillEnergyState* live = self.get()) {
            live->OnAdResult(result);
        }
    });
}

void RefillEnergyState::OnAdResult(AdResult result) {
    adRunning_ = false;
    if (result != AdResult::Rewarded) {
        InitiatePanel();  // nothing earned: the offer stays while an advert is ready
        return;
    }
    // Set before the routine starts, so refreshes during the one-frame wait keep the advert button
    // off.
    adRewarded_ = true;
    // Bound to the panel's life, not its showing: a heart earned is paid even if it closed.
    StartAsyncRoutine(RewardNextFrame());
}

engine::Routine RefillEnergyState::RewardNextFrame() {
    co_await engine::wait::NextFrame();
    IncreaseHeart(ButtonPosition(adButton_.get()), 1);
    SetEnabled(adButton_.get(), false);
    // The heart just earned may have been the last one missing. With the bar one short of the cap,
    // the advert fills it and the gem offer has to go as well.
    if (Full()) {
        SetEnabled(gemButton_.get(), false);
    }
    engine().system<GameServices>().analytics().LogEvent("ad_viewed",
                                                         {{"placement", std::string(adsName)}});
    PublishDataChange(engine());
}

void RefillEnergyState::ClickClose() {
    // A false result means this press did not start the close, so the sound and the bar's restore
    // are skipped for it.
    if (!CloseThen(&RefillEnergyState::Closed)) {
        return;
    }
    PlaySound("popup_close");
    if (barSaved_) {
        // Cleared before the restore, so that OnDisable, which follows when Closed switches state,
        // does not return the bar to its previous state a second time.
        barSaved_ = false;
        if (CurrencyState* bar = CurrencyState::Instance(engine())) {
            bar->ReturnToPreviousState();
        }
    }
}

void RefillEnergyState::Closed() {
    // A copy is needed: the switch leads to OnDisable, which resets returnState while the target
    // name may still be in use.
    const std::string target = returnState.empty() ? std::string(kEmptyState) : returnState;
    Switch(target);  // the switch disables this panel, which forgets the opener
}

bool RefillEnergyState::gemButtonEnabled() const {
    const engine::Button* button = gemButton_.get();
    return button && button->interactable();
}

bool RefillEnergyState::adButtonEnabled() const {
    const engine::Button* button = adButton_.get();
    return button && button->interactable();
}

// Accepts null, since a button missing from the layout leaves its Ref empty.
void RefillEnergyState::SetEnabled(engine::Button* button, bool enabled) {
    if (!button) {
        return;
    }
    if (enabled) {
        EnableButton(*button);
    } else {
        DisableButton(*button);
    }
}

namespace {

// The look of a button switched on or off: its label (first child) and icon (second child) at
// full or half strength, and its own image in the normal or the disabled material.
void ShowButtonState(engine::Button& button, bool enabled) {
    button.SetInteractable(enabled);
    const float alpha = enabled ? 1.0f : kDisabledAlpha;
    const engine::GameObject& object = button.gameObject();
    if (object.childCount() > 0) {
        SetAlpha(object.child(0).GetComponent<engine::Text>(), alpha);
    }
    if (object.childCount() > 1) {
        SetAlpha(object.child(1).GetComponent<engine::Image>(), alpha);
    }
    if (auto* image = button.gameObject().GetComponent<engine::Image>()) {
        const auto* effect = button.gameObject().GetComponent<ButtonEffect>();
        // Entry 0 of the effect list is the normal look and entry 2 the disabled one. A list too
        // short for the slot falls back to the stock material: with two entries, a button switched
        // on uses entry 0 and one switched off gets Material::Disabled().
        const std::size_t slot = enabled ? 0 : 2;
        if (effect && effect->effects.size() > slot) {
            image->material = effect->effects[slot];
        } else {
            image->material = enabled ? engine::Material::Normal() : engine::Material::Disabled();
        }
    }
}

}  // namespace

void RefillEnergyState::EnableButton(engine::Button& button) {
    ShowButtonState(button, true);
}

void RefillEnergyState::DisableButton(engine::Button& button) {
    ShowButtonState(button, false);
}

// Gives the world position of the button's centre, where the flying hearts start. A rect at x 100
// with width 40 yields screen x 120 before the conversion. With no button or no rect the result is
// the origin, so the heart is still granted and only its effect starts elsewhere.
engine::Vec3 RefillEnergyState::ButtonPosition(const engine::Button* button) const {
    const auto* rect =
        button ? button->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) {
        return {};
    }
    const engine::Rect r = rect->ScreenRect();
    const engine::Vec2 world =
        engine().system<engine::WorldView>().ScreenToWorld({r.x + r.width / 2, r.y + r.height / 2});
    return {world.x, world.y, 0};
}

RefillEnergyState& BuildRefillEnergyState(engine::GameObject& state) {
    const auto layout = state.engine().assets().Load(RefillEnergyState::kLayout);
    if (!layout) {
        throw std::runtime_error(std::string("the refill panel layout ") +
                                 RefillEnergyState::kLayout + " is missing");
    }
    // The children must exist before the component is added, because Awake looks them up by path
    // and keeps the references.
    engine::UiLayout::BuildChildren(state, layout->text);
    return state.AddComponent<RefillEnergyState>();
}

}  // namespace velmora
