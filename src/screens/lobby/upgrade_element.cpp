/*
 * Drives one upgrade button: what it shows, its taps and the upgrade it starts, shortens or
 * finishes. OnEnable reads the saved stamps, refreshes the button and starts Timer, which checks
 * the time left each frame. Upgrade restarts that routine with a new stamp, ReduceTimeUpgrade
 * moves the stamp back, and both Timer and FinishNow end in Complete. Complete applies and saves
 * the upgrade, then tells the message bus and the panel. Refresh draws from waitTime, so its
 * callers bring that up to date first.
 */
#include "screens/lobby/upgrade_element.hpp"

#include <algorithm>
#include <cstddef>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/material.hpp"
#include "engine/ui/text.hpp"
#include "screens/lobby/upgrade_clock.hpp"
#include "screens/lobby/upgrade_notice.hpp"
#include "screens/lobby/upgrade_panel_state.hpp"

namespace velmora {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* live = object.get()) {
        live->SetActive(shown);
    }
}

// The hotel and level the lobby offers next (the upgrade screen's frame of reference).
std::pair<int, int> CurrentHotelLevel(engine::Engine& engine) {
    const LevelDataController* levels = LevelDataController::Instance(engine);
    if (!levels || !levels->currentLevel) {
        // With no current level the item is judged as if the player were at the start, hotel 1 and
        // level 1.
        return {1, 1};
    }
    return {levels->currentLevel->chapter, levels->currentLevel->id};
}

}  // namespace

std::int32_t UpgradeElement::Level() const {
    DataController* data = DataController::Instance(engine());
    return std::max(1, data ? data->GetItemLevel(id) : 1);
}

void UpgradeElement::Awake() {
    // The resting scale is taken once. Presses animate back to it, so a scale caught in mid-press
    // would become permanent.
    if (!scaleTaken_) {
        startScale_ = gameObject().transform().localScale();
        scaleTaken_ = true;
    }
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        engine::Ref<UpgradeElement> self(*this);
        // Captures a Ref instead of this, so a click that arrives after the element is gone does
        // nothing.
        click_ = button->onClick.AddListener([self] {
            if (UpgradeElement* live = self.get()) {
                live->OnClick();
            }
        });
    }
}

void UpgradeElement::OnEnable() {
    // The button's upgrade began at the latest of its own stamp and its linked items' stamps.
    const DataController* data = DataController::Instance(engine());
    timeStamp = 0;
    if (data && data->gameData) {
        if (const ItemState* own = data->gameData->GetItem(id)) {
            timeStamp = own->timeStamp;
        }
        for (const std::int32_t link : additionalIds) {
            if (const ItemState* linked = data->gameData->GetItem(link)) {
                timeStamp = std::max(timeStamp, linked->timeStamp);
            }
        }
    }
    waitTime = static_cast<float>(UpgradeSecondsLeft(engine(), id));
    // An effect cut off when the button was hidden could otherwise still be showing.
    effectShowing_ = false;
    Show(upgradeEffect, false);
    Refresh();
    timer_ = StartRoutine(Timer());
}

void UpgradeElement::Refresh() {
    const HotelDataController* hotels = HotelDataController::Instance(engine());
    const ItemData* item = hotels ? hotels->GetItemDataById(id) : nullptr;
    if (!item) {
        engine::Log::Warn("upgrade button ", elementID, ": item ", id, " is not in the catalogue");
        isUnlocked = false;
        maxLevel = 0;
        gameObject().SetActive(false);
        return;
    }
    const auto [hotel, level] = CurrentHotelLevel(engine());
    const int itemLevel = Level();
    name_ = item->name;
    // Items of earlier hotels are open; in the current hotel the level must be past the unlock
    // value. An unlock of 4 is still locked at level 4 and opens at level 5, which is why the
    // label below adds 1.
    isUnlocked = item->hotelId < hotel || (item->hotelId == hotel && item->unlock < level);
    // A level needs both a price and a picture: 5 prices and 4 pictures give 4.
    maxLevel =
        static_cast<std::int32_t>(std::min(item->upgradePrices.size(), elementSprites.size()));
    const engine::Localization& text = engine().system<engine::Localization>();
    if (engine::Text* label = elementName.get()) {
        label->text = name_;
    }
    if (engine::Text* lock = unlockText.get()) {
        lock->text =
            text.Get("unlock_at_level", "Unlock at level") + " " + std::to_string(item->unlock + 1);
        lock->gameObject().SetActive(!isUnlocked);
    }
    for (std::size_t i = 0; i < upgradeStars.size(); ++i) {
        Show(upgradeStars[i], static_cast<int>(i) < maxLevel);
    }
    for (std::size_t i = 0; i < upgradeLevels.size(); ++i) {
        Show(upgradeLevels[i], isUnlocked && static_cast<int>(i) < itemLevel);
    }
    const std::size_t picture =
        isUnlocked ? static_cast<std::size_t>(std::max(0, itemLevel - 1)) : 0;
    if (engine::Image* icon = elementIcon.get()) {
        if (picture < elementSprites.size()) {
            icon->sprite = elementSprites[picture];
        }
        icon->material = isUnlocked ? engine::Material::Normal() : engine::Material::Disabled();
    }
    if (engine::Image* frame = box.get()) {
        frame->sprite = !isUnlocked ? upgradeBoxOff : waitTime > 0 ? upgradeBoxPending : upgradeBox;
    }
    const int recommended = hotels->GetItemRecommendLevel(id, hotel, level);
    Show(recommmend, isUnlocked && itemLevel < recommended);
    Show(nameBackground, isUnlocked);
    Show(lockIcon, !isUnlocked);
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        button->SetInteractable(isUnlocked);
    }
    Show(pendingPanel, waitTime > 0);
    // A button that turns out to be locked must lose a selection it had before.
    if (!isUnlocked) {
        Select(false);
    }
}

void UpgradeElement::OnClick() {
    engine::Tweens& tweens = engine().system<engine::Tweens>();
    engine::GameObject& self = gameObject();
    // A second tap during the animation has to start from rest; without the kill and the reset,
    // the old tweens would compete with the new ones for the scale.
    tweens.KillTweensOf(self);
    self.transform().SetLocalScale(startScale_);
    tweens.ScaleTo(self, startScale_ * kPressScale, 0.15)
        .SetEase(engine::Ease::OutQuad)
        .SetUnscaled();
    // The delays chain the three steps: up until 0.15 s, down from 0.15 to 0.3, back to rest by
    // 0.4. Unscaled time keeps them running when game time is slowed or stopped.
    tweens.ScaleTo(self, startScale_ * kPressSettle, 0.15)
        .SetDelay(0.15)
        .SetEase(engine::Ease::InOutQuad)
        .SetUnscaled();
    tweens.ScaleTo(self, startScale_, 0.1)
        .SetDelay(0.3)
        .SetEase(engine::Ease::InQuad)
        .SetUnscaled();
    if (UpgradePanelState* screen = panel.get()) {
        screen->OnClickElement(elementID);
    }
}

void UpgradeElement::Select(bool active) {
    selected_ = active && isUnlocked;
    Show(selection, selected_);
}

void UpgradeElement::Upgrade() {
    DataController* data = DataController::Instance(engine());
    // A second start would overwrite the stamp and lose the time already waited.
    if (!data || UpgradeRunning(engine(), id)) {
        return;
    }
    const double duration = UpgradeDurationSeconds(engine(), id);
    timeStamp = data->NowStamp();
    data->SetItemStamp(id, timeStamp);
    // Saved at once, because the stamp is what carries the upgrade on if the game closes now.
    data->SaveData();
    waitTime = static_cast<float>(UpgradeSecondsLeft(engine(), id));
    ScheduleUpgradeNotice(engine(), name_, duration);
    // Ends the routine started earlier so that two timers do not run for the same upgrade.
    StopRoutine(timer_);
    timer_ = StartRoutine(Timer());
    Refresh();
}

void UpgradeElement::ReduceTimeUpgrade() {
    DataController* data = DataController::Instance(engine());
    ItemState* state = data && data->gameData ? data->gameData->GetItem(id) : nullptr;
    if (!state || state->timeStamp < 1) {
        return;
    }
    // Started half an hour earlier; never before the stamp clock's epoch, which reads as none.
    state->timeStamp = std::max(1.0, state->timeStamp - kAdvertCutSeconds);
    timeStamp = state->timeStamp;
    // With 2400 seconds left the cut leaves 600; with 1200 it leaves 0. In that case the upgrade
    // is not applied here: Timer finds no time left when it next runs and completes it.
    waitTime = static_cast<float>(UpgradeSecondsLeft(engine(), id));
    data->SaveData();
    if (waitTime > 0) {
        ScheduleUpgradeNotice(engine(), name_, waitTime);
    } else {
        CancelUpgradeNotice(engine());
    }
}

void UpgradeElement::FinishNow() {
    if (!UpgradeRunning(engine(), id)) {
        return;
    }
    CancelUpgradeNotice(engine());
    Complete();
}

engine::Routine UpgradeElement::Timer() {
    if (timeStamp < 1) {
        waitTime = 0;
        co_return;
    }
    Show(pendingPanel, true);
    // Recomputed from the saved stamp each frame: the wall clock decides, not the frames counted.
    while (UpgradeRunning(engine(), id)) {
        waitTime = static_cast<float>(UpgradeSecondsLeft(engine(), id));
        if (waitTime <= 0) {
            // Cleared first because Complete stops the routine whose id is still set, and here
            // that would be the one running this code.
            timer_ = 0;
            Complete();
            co_return;
        }
        co_await engine::wait::NextFrame();
    }
    // Applied elsewhere (the lobby's arrival) while this button waited.
    waitTime = 0;
    timeStamp = 0;
    Refresh();
}

void UpgradeElement::Complete() {
    // Still set when the call comes from FinishNow; that timer has no more upgrade to wait for.
    if (timer_ != 0) {
        StopRoutine(timer_);
        timer_ = 0;
    }
    const AppliedUpgrade applied = CompleteUpgrade(engine(), id);
    waitTime = 0;
    timeStamp = 0;
    // No upgrade was applied, so there is nothing to save, celebrate or announce.
    if (applied.itemId == 0) {
        Refresh();
        return;
    }
    if (DataController* data = DataController::Instance(engine())) {
        // CompleteUpgrade changes the data without saving, so the new levels are written here,
        // before the message and the panel call let others react to them.
        data->SaveData();
    }
    Show(pendingPanel, false);
    Refresh();
    StartRoutine(ShowEffect());
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->SendMessage(Message(VekMessageType::OnDataChange));
    }
    if (UpgradePanelState* screen = panel.get()) {
        screen->OnElementUpgraded(*this);
    }
}

engine::Routine UpgradeElement::ShowEffect() {
    effectShowing_ = true;
    Show(upgradeEffect, true);
    co_await engine::wait::RealSeconds(kEffectSeconds);
    Show(upgradeEffect, false);
    effectShowing_ = false;
}

}  // namespace velmora
