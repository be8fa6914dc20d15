// The lobby's arrival sequence: each time the hub becomes active it settles the level just played
// and then offers, one step after another, what the player has earned. Panels go through the
// pop-up queue, so the order of the steps is the order the player sees them in.

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "core/message_manager.hpp"
#include "core/queue_popup.hpp"
#include "core/widgets/popup_holder.hpp"
#include "data/boost_data_controller.hpp"
#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/settings/settings.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/world_view.hpp"
#include "online/game_services.hpp"
#include "screens/economy/currency_state.hpp"
#include "screens/economy/daily_reward.hpp"
#include "screens/economy/reward_panel.hpp"
#include "screens/lobby/auto_change_world.hpp"
#include "screens/lobby/level_settle.hpp"
#include "screens/lobby/lobby_effect.hpp"
#include "screens/lobby/lobby_state.hpp"
#include "screens/lobby/new_hotel_state.hpp"
#include "screens/lobby/progress_box.hpp"
#include "screens/lobby/upgrade_clock.hpp"
#include "screens/lobby/world_map_controller.hpp"

namespace velmora {

namespace {

constexpr double kRewardLeadSeconds = 0.8;    // real time before the coins fly
constexpr double kDataChangeSeconds = 1;      // real time until the counters take the new values
constexpr double kRewardShowSeconds = 2;      // real time the flying coins and box take
constexpr double kReputationSeconds = 1;      // real time the reputation point flies
constexpr int kDressTutorialMarker = 300300;  // tutorialsData: the dress-room tutorial was shown
constexpr int kDressTutorialAfter = 9;        // passed levels before the dress room is explained
constexpr int kOffersTutorialAfter = 18;      // passed levels before the offers are explained
constexpr const char* kRewardAdsName = "x2Lobby";

// What one arrival has already put on screen. An arrival is one activation of the hub: the
// sequence restarted by a world change belongs to the same arrival, so a step that spawned its
// panel once (the daily reward, the new-hotel screen, the move) does not spawn it again. The
// marks are cleared when the hub is deactivated, which ends the arrival.
class ArrivalMarks : public engine::Component {
public:
    bool newHotel = false;
    bool move = false;
    bool dailyReward = false;
    bool prompt = false;
    bool events = false;
    // Whether this arrival settled a win (the steps that reward a win test it).
    bool settledWin = false;

protected:
    void OnDisable() override {
        newHotel = move = dailyReward = prompt = events = settledWin = false;
    }
};

ArrivalMarks& MarksOf(engine::GameObject& lobby) {
    if (ArrivalMarks* marks = lobby.GetComponent<ArrivalMarks>()) {
        return *marks;
    }
    return lobby.AddComponent<ArrivalMarks>();
}

// A placeholder in the pop-up queue: it waits its turn like any pop-up, runs `onStart` when
// shown, and lets the queue move on when it is destroyed.
engine::GameObject& SpawnPlaceholder(engine::GameObject& parent, std::string name,
                                     std::function<void()> onStart) {
    engine::GameObject& holder = parent.CreateChild(std::move(name), false);
    holder.AddComponent<PopupHolder>().onStart = std::move(onStart);
    holder.AddComponent<QueuePopup>();
    holder.SetActive(true);  // wakes: the queue takes it and hides it until its turn
    return holder;
}

bool HasMarker(const DataController& data, int marker) {
    const auto& seen = data.gameData->tutorialsData;
    return std::find(seen.begin(), seen.end(), marker) != seen.end();
}

}  // namespace

void LobbyState::StartArrival() {
    StopArrival();
    arrival_ = StartRoutine(SpawnPopupOnMenu(engine::Ref<LobbyState>(*this)));
}

void LobbyState::StopArrival() {
    if (arrival_) {
        StopRoutine(arrival_);
        arrival_ = 0;
    }
}

bool LobbyState::arrivalRunning() const {
    return arrival_ != 0;
}

engine::Routine LobbyState::SpawnPopupOnMenu(engine::Ref<LobbyState> self) {
    self->SpawnDelayReward();
    co_await engine::wait::RealSeconds(kStepGapSeconds);
    self->SpawnNewHotelPanel();
    co_await engine::wait::RealSeconds(kStepGapSeconds);
    // The offers' step after a win would go here; the offers are not built yet.
    co_await engine::wait::RealSeconds(kStepGapSeconds);
    self->SpawnChangeWorld();
    co_await engine::wait::RealSeconds(kStepGapSeconds);
    self->SpawnTutorialMenu();
    co_await engine::wait::RealSeconds(kStepGapSeconds);
    self->SpawnDailyRewardPanel();
    co_await engine::wait::RealSeconds(kStepGapSeconds);
    self->SpawnOutsidePanel();
    co_await engine::wait::RealSeconds(kStepGapSeconds);
    // The offers' second step would go here; the offers are not built yet.
    co_await engine::wait::RealSeconds(kStepGapSeconds);
    self->SpawnEvent();
    self->arrival_ = 0;
}

// Step 1: the settle, at once, then the payment's animations.
void LobbyState::SpawnDelayReward() {
    engine::Engine& eng = engine();
    LevelDataController* levels = LevelDataController::Instance(eng);
    if (!levels) {
        return;
    }
    // Upgrades finished on the wall clock while away count from this arrival on.
    ApplyFinishedUpgrades(eng);
    latestPassLevel_ = levels->latestPassLevel;
    if (levels->currentLevel) {
        levels->worldIndex = levels->currentLevel->chapter;
    }
    // The box as it stood before this win: the flying box then fills the new tenth.
    if (LobbyEffect* effect = lobbyEffect.get()) {
        effect->InitProgressBar();
    }
    const LevelSettlement settled = SettleLastLevel(eng);
    if (!settled.settled()) {
        latestPassLevel_ = nullptr;
        CheckForInactive(kHintAfterSeconds);
        return;
    }
    latestPassLevel_ = settled.passed;
    MarksOf(gameObject()).settledWin = levels->totalCoinGain > 0;
    // The coins are in the save already; the counter shows them when they land.
    if (CurrencyState* bar = CurrencyState::Instance(eng); bar && levels->totalCoinGain > 0) {
        bar->HoldCoinGain(levels->totalCoinGain);
    }
    StartRoutine(DelayReward(engine::Ref<LobbyState>(*this)));
}

engine::Routine LobbyState::DelayReward(engine::Ref<LobbyState> self) {
    engine::Engine& eng = self->engine();
    const auto passed = self->latestPassLevel_;
    LevelDataController* levels = LevelDataController::Instance(eng);
    if (!passed || !levels) {
        co_return;
    }
    self->UpdateReputationButton(1);
    self->UpdateReputationNotiButton(1);
    if (engine::GameObject* blocker = self->blockRayCast.get()) {
        blocker->SetActive(true);
    }
    engine::Ref<engine::GameObject> holder(
        SpawnPlaceholder(self->gameObject(), "RewardHolder", {}));
    self->rewardHolder = holder;
    const auto next = levels->currentLevel;
    if (engine::Text* text = self->levelText.get()) {
        text->text = PlayButtonLevelText(eng, passed->id);
    }
    const int total = levels->GetCurrentTotalPassedLevel();
    const std::int32_t coins = std::max(levels->totalCoinGain, 0);
    co_await engine::wait::RealSeconds(kRewardLeadSeconds);

    engine::GameObject* from = self->levelText ? &self->levelText->gameObject() : nullptr;
    if (CurrencyState* bar = CurrencyState::Instance(eng); bar && from && coins > 0) {
        // The bar's effects start from a world position: the level number's place on screen.
        const auto* rect = from->GetComponent<engine::RectTransform>();
        const engine::Vec2 screen = rect ? rect->ScreenRect().center() : engine::Vec2{};
        const engine::Vec2 at = eng.system<engine::WorldView>().ScreenToWorld(screen);
        bar->IncreaseCoinEffect({at.x, at.y, 0}, coins, /*credited=*/true);
    }
    LobbyEffect* effect = self->lobbyEffect.get();
    if (effect && from) {
        effect->SpawnBoxPropEffect(*from);
    }
    self->StartRoutine(SpawnEffectReputation(self));
    if (effect && effect->progressNumber) {
        effect->progressNumber->text = std::to_string(total % 10) + "/10";
    }
    if (next && next->chapter == levels->worldIndex && self->levelText) {
        if (effect) {
            effect->IncreaseLevel(*self->levelText);
        }
    }
    co_await engine::wait::RealSeconds(kDataChangeSeconds);
    // The settle wrote the coins and the heart straight into the save; the counters catch up
    // once the flying coins have landed.
    if (MessageManager* bus = MessageManager::instance(eng)) {
        bus->SendMessage(Message(VekMessageType::OnDataChange));
    }
    co_await engine::wait::RealSeconds(kRewardShowSeconds - kDataChangeSeconds);

    if (EarnsProgressBox(total)) {
        std::vector<BoostType> unlocked;
        if (const BoostDataController* boosts = BoostDataController::Instance(eng)) {
            for (const BoostData& boost : boosts->UnlockedBoosts()) {
                if (IsOwnableBoost(boost.id)) {
                    unlocked.push_back(boost.id);
                }
            }
        }
        ProgressBox box = DrawProgressBox(eng.random(), total, unlocked);
        RewardPanel::Spawn(
            eng, std::move(box.pack), true,
            [holder] {
                if (engine::GameObject* h = holder.get()) {
                    h->engine().Destroy(h);
                }
            },
            true, true, kRewardAdsName, box.skin);
    } else if (engine::GameObject* h = holder.get()) {
        eng.Destroy(h);
    }
    if (LobbyEffect* live = self->lobbyEffect.get()) {
        live->InitProgressBar();
    }
    if (engine::GameObject* blocker = self->blockRayCast.get()) {
        blocker->SetActive(false);
    }
    self->CheckForInactive(kHintAfterSeconds);
}

engine::Routine LobbyState::SpawnEffectReputation(engine::Ref<LobbyState> self) {
    // The hotel's reputation event would take a point from this win (a point flies from the play
    // button to the side list with LobbyEffect::SpawnLikeEffect while the event runs or is about
    // to unlock); live events are not built yet, so no point flies.
    co_await engine::wait::RealSeconds(kReputationSeconds);
    self->UpdateReputationButton(0);
    self->UpdateReputationNotiButton(0);
}

// Step 2: the next hotel has opened, or the last one is done and more are coming.
void LobbyState::SpawnNewHotelPanel() {
    engine::Engine& eng = engine();
    ArrivalMarks& marks = MarksOf(gameObject());
    const LevelDataController* levels = LevelDataController::Instance(eng);
    const HotelDataController* hotels = HotelDataController::Instance(eng);
    if (marks.newHotel || !marks.settledWin || !levels || !levels->currentLevel) {
        return;
    }
    const auto next = levels->currentLevel;
    const auto last = levels->GetMaxLevelData();
    const HotelData* lastHotel = last && hotels ? hotels->GetHotelDataById(last->chapter) : nullptr;
    std::string state;
    if (next->id == 1 && next->chapter >= 2 && next->chapter != levels->worldIndex) {
        engine::Log::Info("arrival: hotel ", next->chapter, " unlocked");
        state = "NewHotelState";
    } else if (last && lastHotel && next->chapter == last->chapter &&
               levels->GetLatestLevelDoneByHotel(last->chapter) == lastHotel->requirement) {
        state = "ComingSoonState";
    } else {
        return;
    }
    marks.newHotel = true;
    engine::Ref<LobbyState> self(*this);
    engine::GameObject& holder = SpawnPlaceholder(gameObject(), state + "Holder", {});
    engine::Ref<engine::GameObject> holderRef(holder);
    holder.GetComponent<PopupHolder>()->onStart = [self, holderRef, state] {
        LobbyState* lobby = self.get();
        engine::ScreenMachine* machine = lobby ? lobby->subStateMachine.get() : nullptr;
        if (!machine || !machine->SwitchState(state)) {
            // Nothing to show it on: let the queue move on.
            if (engine::GameObject* h = holderRef.get()) {
                h->engine().Destroy(h);
            }
            return;
        }
        engine::GameObject* screen = machine->currentState();
        if (auto* newHotel = screen ? screen->GetComponent<NewHotelState>() : nullptr) {
            newHotel->popupHolder = holderRef;
        } else if (auto* soon = screen ? screen->GetComponent<ComingSoonState>() : nullptr) {
            soon->popupHolder = holderRef;
        }
    };
}

// Step 4: the lobby moves to the hotel of the next level, as a queued pop-up of its own, so that
// it starts only once the reward and the new-hotel screen (which names the hotel just completed)
// have closed.
void LobbyState::SpawnChangeWorld() {
    const LevelDataController* levels = LevelDataController::Instance(engine());
    ArrivalMarks& marks = MarksOf(gameObject());
    if (marks.move || !levels || !levels->currentLevel ||
        levels->currentLevel->chapter == levels->worldIndex) {
        return;
    }
    marks.move = true;
    engine::GameObject& move = gameObject().CreateChild("AutoChangeWorld", false);
    move.AddComponent<AutoChangeWorld>();
    move.AddComponent<QueuePopup>();
    move.SetActive(true);
}

// Step 5: first-time tutorials.
void LobbyState::SpawnTutorialMenu() {
    engine::Engine& eng = engine();
    if (engine::GameObject* zone = activeZone.get()) {
        if (auto* island = zone->GetComponent<WorldMapController>()) {
            island->SpawnTutorial();
        }
    }
    DataController* data = DataController::Instance(eng);
    const LevelDataController* levels = LevelDataController::Instance(eng);
    if (!data || !data->gameData || !levels) {
        return;
    }
    const int passed = levels->GetCurrentTotalPassedLevel();
    if (passed > kDressTutorialAfter && !HasMarker(*data, kDressTutorialMarker)) {
        // The dress room is not built yet: its tutorial would be created here. The marker is
        // kept, so the tutorial is due once, as it will be.
        engine::Log::Info("arrival: the dress-room tutorial would show now");
        data->gameData->tutorialsData.push_back(kDressTutorialMarker);
        data->SaveData();
    }
    if (passed > kOffersTutorialAfter) {
        // The offers' tutorial would be created here; the offers are not built yet.
    }
}

// Step 6: the daily reward, once per arrival.
void LobbyState::SpawnDailyRewardPanel() {
    ArrivalMarks& marks = MarksOf(gameObject());
    if (marks.dailyReward || !DailyRewardController::ShouldOpenDailyReward(engine())) {
        return;
    }
    marks.dailyReward = true;
    DailyRewardController::Spawn(engine());
}

// Step 7: the rate and login prompts. Neither is built yet: the step decides which one would show
// and says so in the log.
void LobbyState::SpawnOutsidePanel() {
    engine::Engine& eng = engine();
    ArrivalMarks& marks = MarksOf(gameObject());
    const LevelDataController* levels = LevelDataController::Instance(eng);
    if (marks.prompt || !marks.settledWin || !levels || !levels->currentLevel ||
        eng.settings().GetInt("rate_us") == 1) {
        return;
    }
    const auto next = levels->currentLevel;
    const char* prompt = nullptr;
    if (next->chapter == 1 && next->id == 13) {
        prompt = "rate";
    } else if (next->chapter == 1 && next->id == 15) {
        prompt = "login";  // unless the player is logged in already; accounts are not built
    } else if (next->chapter >= 2 && next->id == 4) {
        prompt = "rate";
    }
    if (prompt) {
        marks.prompt = true;
        engine::Log::Info("arrival: the ", prompt, " prompt would show now");
    }
}

// Step 9: live events would start a due event and then notify, open or end theirs; live events
// are not built yet.
void LobbyState::SpawnEvent() {
    ArrivalMarks& marks = MarksOf(gameObject());
    if (marks.events) {
        return;
    }
    marks.events = true;
    engine::Log::Debug("arrival: no live events to start");
}

}  // namespace velmora
