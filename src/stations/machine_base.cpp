/*
 * Runs what stations have in common: the catalogue lookup, the level's bus messages, the length of
 * a work step and the upgrade pop. Initialise settles the unlock state and the base work time, and
 * the play message later derives workDuration from that base, so the lookup has to come first for
 * the catalogue's time to count. Messages set flags, and RefreshPlaying combines them into
 * isPlaying. The pop is requested through a setting named by the station's id, which Initialise
 * writes, CommonGameStart reads and UpgradePop clears.
 */
#include "stations/machine_base.hpp"

#include <algorithm>
#include <memory>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "data/boost_type.hpp"
#include "data/data_controller.hpp"
#include "data/helper_data.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data_controller.hpp"
#include "data/machine_data.hpp"
#include "data/pass_helper_controller.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/routine/routine_scheduler.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/settings/settings.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/round_clock_controller.hpp"

namespace velmora {

namespace {

// Without a level controller no boost counts as chosen, so both multipliers stay at 1.
bool BoostChosen(const engine::Engine& engine, BoostType type) {
    const LevelDataController* levels = LevelDataController::Instance(engine);
    return levels &&
           std::find(levels->boosts.begin(), levels->boosts.end(), type) != levels->boosts.end();
}

}  // namespace

float MachineBase::TimeMultiplier() const {
    return BoostChosen(engine(), BoostType::WorkSpeed) ? 0.5f : 1.0f;
}

int MachineBase::CoinMultiplier() const {
    return BoostChosen(engine(), BoostType::DoubleCoin) ? 2 : 1;
}

engine::Vec3 MachineBase::TargetPosition() const {
    // Falls back to the station's own position when no target is set.
    if (const engine::GameObject* place = target.get()) {
        return place->transform().position();
    }
    return transform().position();
}

StationReport MachineBase::Report() const {
    StationReport report;
    report.kind = KindName();
    report.state = MachineStateName(stepRunning_ ? MachineStates::Working : MachineStates::Standby);
    // The length test prevents a division by zero. A step of 2,000,000 microseconds with 500,000
    // left reports 0.75.
    if (stepRunning_ && stepMicros_ > 0) {
        report.workFraction = std::clamp(
            1.0f - static_cast<float>(remainMicros_) / static_cast<float>(stepMicros_), 0.0f, 1.0f);
    }
    return report;
}

// --- life cycle and bus ---------------------------------------------------------------------

void MachineBase::OnEnable() {
    SubscribeBus();
}

void MachineBase::OnDisable() {
    UnsubscribeBus();
    if (workRoutineRunning()) {
        workDone = true;  // the step stops with the object: the clerk must not wait for it
    }
    stepRunning_ = false;  // the object's routines stop with it
    workRoutine_ = 0;
    popRoutine_ = 0;
}

void MachineBase::SubscribeBus() {
    // A filled list means the station is already subscribed, and going on would add a second
    // subscription for each type. If the bus is missing the list stays empty, so a later call can
    // try again.
    if (!subscriptions_.empty()) {
        return;
    }
    MessageManager* bus = MessageManager::instance(engine());
    if (!bus) {
        return;
    }
    for (VekMessageType type : Subscriptions()) {
        subscriptions_.push_back(bus->Subscribe(type, this));
    }
}

void MachineBase::UnsubscribeBus() {
    subscriptions_.clear();
}

std::vector<VekMessageType> MachineBase::Subscriptions() const {
    return {VekMessageType::OnGameStart, VekMessageType::OnGamePlay, VekMessageType::OnGamePause,
            VekMessageType::OnGameEnd};
}

void MachineBase::Handle(const Message& message) {
    // Returning here also leaves the start and end flags untouched, so such a station does not
    // register the level's start while it is locked.
    if (IgnoresMessagesWhileLocked() && !isMachineUnlocked) {
        return;
    }
    switch (message.type) {
        case VekMessageType::OnGameStart:
            // Set before the common part, because RefreshPlaying at its end reads this flag.
            gameStarted_ = true;
            CommonGameStart();
            OnGameStart();
            break;
        case VekMessageType::OnGamePlay:
            CommonGamePlay();
            OnGamePlay();
            break;
        case VekMessageType::OnGamePause:
            CommonGamePause();
            OnGamePause();
            break;
        case VekMessageType::OnGameEnd:
            gameEnded_ = true;
            RefreshPlaying();
            OnGameEnd();
            break;
        default:
            break;
    }
}

void MachineBase::RefreshPlaying() {
    // Separate flags let start and play arrive in either order: play alone gives false, and the
    // start that follows turns it true. A pause clears only the request, so the next play message
    // resumes.
    isPlaying = playRequested_ && gameStarted_ && !gameEnded_;
}

void MachineBase::CommonGameStart() {
    // A step already counting down keeps its remaining time; only an idle station is reset.
    if (!stepRunning_) {
        timeRemain = 0;
        remainMicros_ = 0;
    }
    const bool popping = popRoutine_ != 0 && engine().routines().IsRunning(popRoutine_);
    // The setting stays at 1 until the pop's delay has passed, so a repeated start message in that
    // time must not launch a second pop.
    if (!popping && engine().settings().GetInt(std::to_string(id)) == 1 &&
        gameObject().activeInHierarchy()) {
        popRoutine_ = StartRoutine(UpgradePop());
    }
    if (playRequested_) {
        // Play was asked for before the level started: it begins now.
        ComputeWorkDuration();
        ChooseWorkClock();
    }
    RefreshPlaying();
}

void MachineBase::CommonGamePlay() {
    playRequested_ = true;
    RefreshPlaying();
    ComputeWorkDuration();
    ChooseWorkClock();
}

void MachineBase::CommonGamePause() {
    playRequested_ = false;
    RefreshPlaying();
}

void MachineBase::CommonGameEnd() {
    gameEnded_ = true;
    RefreshPlaying();
    // This stops the pop as well as the work step, which is why both routine ids are cleared
    // below.
    StopAllRoutines();
    stepRunning_ = false;
    workRoutine_ = 0;
    popRoutine_ = 0;
    HideWorkClock();
}

void MachineBase::ComputeWorkDuration() {
    // The boost is applied before the help, so HelperData sees the shortened time: a base of 2
    // seconds with WorkSpeed enters as 1. The result is then raised to at least one frame, about
    // 0.017 seconds.
    const float boosted = workDurationBase * TimeMultiplier();
    const HelperData* help = Help();
    const float seconds = help ? help->WorkTime(boosted) : boosted;
    workDuration = std::max(seconds, static_cast<float>(engine::MicrosToSeconds(kMinStepMicros)));
}

void MachineBase::ChooseWorkClock() {
    engine::Ref<RoundClockController> chosen =
        TimeMultiplier() < 1.0f ? workClockBoost : workClockNormal;
    // The old clock is hidden only when the choice changes, so a replaced clock does not stay on
    // screen and a clock kept in use is not hidden in the middle of a step.
    if (RoundClockController* before = workClock.get(); before && !(workClock == chosen.get())) {
        before->HideClock();
    }
    workClock = chosen;
}

// --- catalogue ------------------------------------------------------------------------------

const MachineData* MachineBase::Initialise() {
    const HotelDataController* hotels = HotelDataController::Instance(engine());
    const MachineData* data = hotels ? hotels->GetMachineDataById(id) : nullptr;
    // A missing entry leaves the station locked and still runs the look switching below, so it
    // shows its locked picture. Callers get null.
    if (!data) {
        LogContentErrorOnce(0, "no station with this id in the catalogue");
        isMachineUnlocked = false;
    } else {
        const LevelDataController* levels = LevelDataController::Instance(engine());
        // Without a current level the id counts as 0, so a station with an unlock level of 1 or
        // more stays locked.
        const int levelId = levels && levels->currentLevel ? levels->currentLevel->id : 0;
        isMachineUnlocked = levelId >= data->unlock;
        if (levelId == data->unlock && !unlockMarked_) {
            // The level that first shows the station greets it with the upgrade pop (once: an
            // activation after the pop must not ask for another).
            engine().settings().SetInt(std::to_string(id), 1);
            unlockMarked_ = true;
        }
    }
    engine::GameObject& object = gameObject();
    if (object.childCount() > 0) {
        object.child(0).SetActive(!isMachineUnlocked);
    }
    if (object.childCount() > 1) {
        object.child(1).SetActive(isMachineUnlocked);
    }
    if (data && isMachineUnlocked) {
        const int index = LevelIndex(data->workTimes.size());
        // An empty array gives -1, and workDurationBase then keeps the value it had.
        if (index >= 0) {
            workDurationBase = data->workTimes[static_cast<std::size_t>(index)];
        }
    }
    return data;
}

int MachineBase::ItemLevel() const {
    DataController* data = DataController::Instance(engine());
    // Levels count from 1, and this floor keeps LevelIndex from producing a negative index when
    // the saved level is 0.
    return std::max(1, data ? data->GetItemLevel(id) : 1);
}

int MachineBase::LevelIndex(std::size_t size) const {
    if (size == 0) {
        LogContentErrorOnce(1, "a per-level array of the station is empty");
        return -1;
    }
    const int index = ItemLevel() - 1;
    const int last = static_cast<int>(size) - 1;
    // With three entries and saved level 5, index 4 exceeds 2, so the error names level 5 and the
    // last entry is used.
    if (index > last) {
        LogContentErrorOnce(2, "a per-level array of the station is shorter than its level " +
                                   std::to_string(index + 1));
        return last;
    }
    return index;
}

const HelperData* MachineBase::Help() const {
    const PassHelperController* helpers = PassHelperController::Instance(engine());
    const DataController* data = DataController::Instance(engine());
    // Null means that no help applies, and ComputeWorkDuration then uses the boosted time
    // unchanged.
    if (!helpers || !data || !data->gameData) {
        return nullptr;
    }
    return helpers->GetHelperData(data->gameData->lostCount);
}

void MachineBase::LogContentErrorOnce(int kind, const std::string& text) const {
    // Kinds 0, 1 and 2 take the bits 1, 2 and 4. A new kind needs a number of its own, or its
    // message is swallowed once the other has been logged, and it must stay below the bit width of
    // unsigned.
    const unsigned bit = 1u << static_cast<unsigned>(kind);
    if (loggedErrors_ & bit) {
        return;
    }
    loggedErrors_ |= bit;
    engine::Log::Error("content: station ", id, " (", gameObject().name(), "): ", text);
}

// --- upgrade pop ----------------------------------------------------------------------------

engine::Routine MachineBase::UpgradePop() {
    co_await engine::wait::Seconds(kUpgradePopDelay);
    // Reset only now: every station of this id reads the setting at the level start first.
    engine().settings().SetInt(std::to_string(id), 0);
    ++upgradePops_;

    engine::GameObject& object = gameObject();
    const engine::Vec3 at = object.transform().position();
    // The effect is made beside the station, not under it, so the scaling below does not stretch
    // it.
    engine::GameObject& effect = object.parent() ? object.parent()->CreateChild("UpgradeEffect")
                                                 : object.scene().CreateRoot("UpgradeEffect");
    effect.transform().SetPosition({at.x, at.y, at.z - 0.1f});  // in front of the station
    auto& picture = effect.AddComponent<engine::SpriteRenderer>();
    picture.sprite = upgradeEffectPrefab;
    picture.sortingOrder = 10;
    engine::Tweens& tweens = engine().system<engine::Tweens>();
    engine::Ref<engine::GameObject> weak(effect);
    // This tween changes nothing and serves as a one-second timer that removes the effect. The
    // callback goes through a Ref because the effect may be gone by then.
    tweens.Number(effect, 0, 1, 1.0, [](float) {}).OnComplete([weak] {
        if (engine::GameObject* done = weak.get()) {
            done->engine().Destroy(done);
        }
    });

    // Read once before the tweens start, so the last one returns the station to the size it had,
    // whatever that was, instead of to 1.
    const engine::Vec3 scale = object.transform().localScale();
    tweens.ScaleTo(object, scale * 1.15f, 0.15).SetEase(engine::Ease::OutQuad);
    tweens.ScaleTo(object, scale * 0.93f, 0.2).SetDelay(0.15).SetEase(engine::Ease::InOutQuad);
    tweens.ScaleTo(object, scale, 0.15).SetDelay(0.3).SetEase(engine::Ease::InQuad);
    // The routine ends here while the tweens play on, so a zero id does not mean that the
    // animation is over.
    popRoutine_ = 0;
}

void MachineBase::HashState(engine::StateHasher& hasher) const {
    hasher.Int(id).Bool(isMachineUnlocked).Bool(isPlaying).Bool(workDone);
    // The countdown is hashed as whole microseconds, not through the float timeRemain.
    hasher.Real(workDuration).Int(remainMicros_).Int(upgradePops_);
}

}  // namespace velmora
