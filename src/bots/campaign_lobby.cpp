// The campaign player in the lobby: what it answers on the hub and its panels, the hotel list,
// and the wait for energy.

#include <algorithm>
#include <string>

#include "bots/campaign_parts.hpp"
#include "core/queue_popup_controller.hpp"
#include "data/data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/screens/screen_machine.hpp"
#include "screens/economy/energy.hpp"
#include "screens/lobby/lobby_state.hpp"
#include "screens/lobby/select_hotel_state.hpp"
#include "screens/lobby/upgrade_panel_state.hpp"

namespace velmora {

namespace {

// Answers whatever the lobby shows, one look at a time: the state machines' current state names
// pick the branch, the branch taps, and some frames run so that the next look sees the result. The
// open panel is read afresh at each look, not remembered. On the bare hub TargetLevel picks the
// level to go for, and the hotel list, the upgrade screen or Play is opened to get there; the
// hotel list asks TargetLevel again to find its row.
constexpr const char* kPanels = "SubCanvas/SubStateMachine/";

// A missing machine reads as an empty name, so callers need no null check of their own.
std::string StateOf(const engine::Ref<engine::ScreenMachine>& machine) {
    const engine::ScreenMachine* m = machine.get();
    return m ? m->currentStateName() : "";
}

}  // namespace

// True asks for another look, even when a tap reached nothing; false comes from OnHub alone.
bool CampaignPlayer::InLobby() {
    LobbyState* lobby = LobbyState::Find(engine_);
    if (!lobby || !lobby->isActiveAndEnabled() || lobby->arrivalRunning() || lobby->fogBusy()) {
        Frames(10);
        return true;
    }
    if (CloseAdvertIfShown()) {
        RealSeconds(0.5);
        return true;
    }
    // What the arrival offers comes first: the win's box, the daily reward, the new hotel.
    if (Tap(FindActive("ClaimButton")) || Tap(FindActive("NextButton"))) {
        RealSeconds(1.5);
        return true;
    }
    // This second machine is looked at before the panels below, so a shop opened over the upgrade
    // screen is closed first.
    const std::string shop = StateOf(lobby->sub2StateMachine);
    if (!shop.empty() && shop != "EmptyState") {
        // The gem shop opens only when gems are short; the player buys none and closes it.
        engine::GameObject* state = FindPath("Sub2Canvas/Sub2StateMachine/" + shop);
        Tap(state ? state->FindChild("CloseButton") : nullptr);
        RealSeconds(1);
        return true;
    }
    const std::string sub = StateOf(lobby->subStateMachine);
    // The state's name is also its object's name: "PlayPanelState" gives
    // "SubCanvas/SubStateMachine/PlayPanelState". A null panel is tolerated below, as Tap refuses
    // null.
    engine::GameObject* panel = sub.empty() ? nullptr : FindPath(kPanels + sub);
    if (sub == "EmptyState") {
        const QueuePopupController* queue = QueuePopupController::Instance(engine_);
        if (queue && queue->queueCount() > 0) {
            Frames(10);  // a pop-up is on its way
            return true;
        }
        return OnHub();
    }
    if (sub == "PlayPanelState") {
        OnPlayPanel();
    } else if (sub == "UpgradePanelState") {
        UpgradePanelState* screen = panel ? panel->GetComponent<UpgradePanelState>() : nullptr;
        if (screen && !screen->opened()) {
            Frames(5);
            return true;
        }
        if (screen) {
            Shop(*screen);
        }
        Tap(panel ? panel->FindChild("CloseButton") : nullptr);
        RealSeconds(1);
    } else if (sub == "RefillEnergyState") {
        // No heart left: the player closes the refill offer and comes back once one has grown.
        Tap(panel ? panel->FindChild("CloseButton") : nullptr);
        RealSeconds(1);
        WaitForEnergy();
    } else if (sub == "SelectHotelState") {
        OnHotelList();
    } else if (sub == "ComingSoonState") {
        Tap(panel ? panel->FindChild("OkButton") : nullptr);
        RealSeconds(1);
    } else {
        // Any other panel, or no readable state, ends here; the second that passes keeps the
        // frames running either way.
        Tap(panel ? panel->FindChild("CloseButton") : nullptr);
        RealSeconds(1);
    }
    return true;
}

bool CampaignPlayer::OnHub() {
    NoteLobbyReturn();
    const std::pair<int, int> target = TargetLevel();
    if (target.first == 0) {
        report_.finished = true;
        over_ = true;
        return false;
    }
    // Checked after the target, so winning the last level counts as finished even when it also
    // reaches this limit. Here `finished` stays false and `stuck` empty, which the text report
    // prints as "as asked".
    if (options_.stopAfterWins > 0 && report_.wins >= options_.stopAfterWins) {
        over_ = true;
        return false;
    }
    LobbyState* lobby = LobbyState::Find(engine_);
    const auto next = levels().currentLevel;
    if (!lobby || !next) {
        Frames(10);
        return true;
    }
    if (next->chapter != target.first) {
        // Play offers another hotel's level: the earlier hotel's levels past its requirement are
        // played first, through the hotel list.
        if (!Tap(lobby->switchWorldBtn.get())) {
            Stop("the lobby offers hotel " + std::to_string(next->chapter) + " but hotel " +
                 std::to_string(target.first) + " has levels left and no hotel list shows");
            return false;
        }
        RealSeconds(1);
        return true;
    }
    // Makes the same choice Shop will make, so the screen is opened only for something affordable.
    // An item the screen refused is no longer wished for, which keeps the hub from reopening it
    // for that item.
    if (WantsToShop()) {
        Tap(lobby->upgradeBtn.get());
        RealSeconds(1);
        return true;
    }
    Tap(lobby->playBtn.get());
    RealSeconds(0.5);
    return true;
}

void CampaignPlayer::OnPlayPanel() {
    engine::GameObject* panel = FindPath(std::string(kPanels) + "PlayPanelState");
    if (WantsToShop()) {
        Tap(panel ? panel->FindChild("Window/UpgradeButton") : nullptr);
        RealSeconds(1);
        return;
    }
    // Running unlimited hearts allow play with a count of 0. After a wait the panel is left as it
    // is, and the next look decides again.
    if (data().Heart() <= 0 && data().UnlimitedHeartDuration() <= 0) {
        WaitForEnergy();
        return;
    }
    Tap(panel ? panel->FindChild("Window/PlayButton") : nullptr);
    RealSeconds(1);
}

void CampaignPlayer::OnHotelList() {
    const std::pair<int, int> target = TargetLevel();
    engine::GameObject* list = FindPath(std::string(kPanels) + "SelectHotelState");
    engine::GameObject* row =
        list && target.first > 0
            ? list->FindChild("Window/List/Content/Hotel_" + std::to_string(target.first))
            : nullptr;
    // Tap scrolls the row into view if needed. Without a row to tap the list is closed, which
    // leads back to the hub.
    if (!Tap(row)) {
        Tap(list ? list->FindChild("CloseButton") : nullptr);
    }
    RealSeconds(1.5);
}

void CampaignPlayer::WaitForEnergy() {
    DataController& save = data();
    if (save.Heart() > 0 || save.UnlimitedHeartDuration() > 0) {
        return;
    }
    // The floor of 1 keeps the clock moving: 0 seconds left moves it 2 seconds on, 299 moves it
    // 300. The extra second puts the clock past the moment the heart is due.
    const double seconds = std::max(1, energy::SecondsToNextHeart(save, save.NowStamp()));
    ComeBackAfter(seconds + 1);
    ++report_.energyWaits;
    // The currency bar credits grown hearts on its once-a-second pass.
    RealSeconds(1.5);
}

void CampaignPlayer::NoteLobbyReturn() {
    // Only the first hub visit after the flag is cleared writes the record. OnHub calls this
    // before it shops, so upgrades bought from the hub do not lower `coinsAfter`.
    if (coinsNoted_) {
        return;
    }
    coinsNoted_ = true;
    for (CampaignLevel& record : report_.levels) {
        if (record.hotel == lastLevel_.first && record.level == lastLevel_.second) {
            record.coinsAfter = data().Coin();
            record.coinGain = levels().totalCoinGain;
        }
    }
}

std::pair<int, int> CampaignPlayer::TargetLevel() const {
    const LevelDataController* levels = LevelDataController::Instance(engine_);
    if (!levels) {
        return {0, 0};
    }
    for (const auto& [hotel, level] : catalogue_) {
        // Catalogue order decides: with 1_1 and 1_2 won, (1, 3) comes before any level of hotel 2,
        // even one already open.
        if (!levels->IsCompleted(hotel, level) && SelectHotelState::IsOpen(engine_, hotel)) {
            return {hotel, level};
        }
    }
    return {0, 0};
}

}  // namespace velmora
