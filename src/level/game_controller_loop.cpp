// The level loop's routines: level start, play, the violation and second-chance hand-off, and the
// level end with its bookkeeping.
#include "core/audio_controller.hpp"
#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "data/data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/screens/screen_machine.hpp"
#include "level/customer_factory.hpp"
#include "level/game_controller.hpp"
#include "online/game_services.hpp"
#include "online/i_analytics_service.hpp"

namespace velmora {

namespace {

// Analytics events of the level loop. The game service's level tracking and the attribution
// service have no client in this game yet; their reports go to analytics under kEventTrackLevel.
constexpr const char* kEventBoosterUse = "booster_use";
constexpr const char* kEventLevelStart = "level_start";
constexpr const char* kEventLevelEnd = "level_end";
constexpr const char* kEventTrackLevel = "track_level";
constexpr const char* kEventFirstWin = "first_win";

void Publish(engine::Engine& engine, const Message& message) {
    if (MessageManager* bus = MessageManager::instance(engine)) {
        bus->SendMessage(message);
    }
}

void PlaySound(engine::Engine& engine, const std::string& clip) {
    if (AudioController* audio = AudioController::Instance(engine); audio && !clip.empty()) {
        audio->PlaySfx(clip);
    }
}

void Switch(const engine::Ref<engine::ScreenMachine>& machine, const std::string& state) {
    if (engine::ScreenMachine* m = machine.get()) {
        m->SwitchState(state);
    } else {
        engine::Log::Warn("GameController: no screen machine to show '", state, "'");
    }
}

}  // namespace

void GameController::TrackLevel(const std::string& value, int number) const {
    engine().system<GameServices>().analytics().LogEvent(
        kEventTrackLevel, {{"value", value},
                           {"number", std::int64_t{number}},
                           {analytics::kParameterLevelName, LevelName()}});
}

engine::Routine GameController::GameLoop() {
    co_await LevelStart();
    for (;;) {
        co_await Play();
        if (ObjectiveReached() && !IsConditionViolate()) {
            break;
        }
        co_await OfferSecondChance();
        if (!resumePlay_) {
            break;
        }
    }
    co_await LevelEnd();
}

engine::Routine GameController::LevelStart() {
    phase_ = Phase::Starting;
    IAnalyticsService& analytics = engine().system<GameServices>().analytics();
    if (const LevelDataController* levels = LevelDataController::Instance(engine())) {
        DataController* data = DataController::Instance(engine());
        for (const BoostType kind : levels->boosts) {
            const auto id = static_cast<std::int32_t>(kind);
            if (data) {
                data->UseBoost(id);
            }
            analytics.LogEvent(kEventBoosterUse, {{"name", std::to_string(id)}});
        }
    }
    startMicros_ = time().gameMicros();
    started_ = true;
    co_await engine::wait::NextFrame();
    if (CustomerFactory* factory = CustomerFactory::Instance(engine())) {
        factory->StartSpawn();
    } else {
        engine::Log::Warn("GameController: the level has no guest spawner");
    }
    Publish(engine(), Message::GameStart(currentLevel->conditions));
    analytics.LogEvent(kEventLevelStart, {{analytics::kParameterLevelName, LevelName()}});
    TrackLevel("start", 0);
}

engine::Routine GameController::Play() {
    phase_ = Phase::Playing;
    Publish(engine(), Message(VekMessageType::OnGamePlay));
    bool timeOutPlayed = false;
    bool objectivePlayed = false;
    const engine::Micros warnMicros = engine::SecondsToMicros(kTimeOutWarnSeconds);
    for (;;) {
        if (LimitReach() || IsConditionViolate()) {
            Publish(engine(), Message(VekMessageType::OnGamePause));
            co_return;
        }
        co_await engine::wait::NextFrame();
        if (!timeOutPlayed && RemainMicros() < warnMicros) {
            timeOutPlayed = true;
            PlaySound(engine(), timeOutClip);
        }
        if (!objectivePlayed && ObjectiveReached()) {
            objectivePlayed = true;
            PlaySound(engine(), objectiveGainClip);
        }
    }
}

engine::Routine GameController::OfferSecondChance() {
    resumePlay_ = false;
    if (LimitReach() || IsConditionViolate()) {
        ++retryCount;
    }
    // Nothing in game time moves while the player reads why play stopped or weighs the offer;
    // the hand-off itself waits in real time.
    phase_ = Phase::ViolationShown;
    freeze_ = time().Freeze("second-chance", gameObject());
    Switch(subStateMachine, "ViolateState");
    co_await engine::wait::RealSeconds(kViolationSeconds);
    if (retryCount > kMaxRetries || !subStateMachine) {
        // No more continues (or no screen to offer one): the level ends without an offer the
        // player could pay for.
        freeze_.Release();
        if (engine::ScreenMachine* sub = subStateMachine.get()) {
            sub->SwitchState(0);
        }
        co_return;
    }
    const bool video = shouldShowSecondChanceWithVideo && shouldShowSecondChanceWithVideo();
    phase_ = Phase::AwaitingSecondChance;
    waitForSecondChance = true;
    Switch(subStateMachine, video ? "AdsSecondChanceState" : "SecondChanceState");
    // Checked every frame rather than every 0.1 s, so that play resumes on the frame after the
    // screen answers and the freeze covers exactly the time the screens are up.
    co_await engine::wait::Until([this] { return !waitForSecondChance; });
    freeze_.Release();
    resumePlay_ = !LimitReach() && !IsConditionViolate();
}

engine::Routine GameController::LevelEnd() {
    // The outcome is fixed before anything reacts to the end: guests walking out afterwards must
    // not turn a win into a loss.
    won_ = ObjectiveReached() && !IsConditionViolate();
    phase_ = Phase::Ending;
    Publish(engine(), Message(VekMessageType::OnGameEnd));
    co_await engine::wait::NextFrame();

    IAnalyticsService& analytics = engine().system<GameServices>().analytics();
    DataController* data = DataController::Instance(engine());
    GameData* save = data && data->gameData ? &*data->gameData : nullptr;
    if (*won_) {
        Publish(engine(), Message::WithLevel(VekMessageType::OnWinGame, currentLevel));
        PlaySound(engine(), endGameClip);
        co_await engine::wait::Seconds(kResultDelaySeconds);
        const LevelDataController* levels = LevelDataController::Instance(engine());
        const auto latest = levels ? levels->GetLatestLevel() : nullptr;
        const bool completed =
            levels && levels->IsCompleted(currentLevel->chapter, currentLevel->id);
        const int lostCount = save ? save->lostCount : 0;
        if (latest && latest->chapter == currentLevel->chapter && !completed) {
            TrackLevel("firstwin", lostCount + 1);
        }
        analytics.LogEvent(kEventFirstWin, {{"lost_count", std::int64_t{lostCount}},
                                            {analytics::kParameterLevelName, LevelName()}});
        phase_ = Phase::Result;
        Switch(mainStateMachine, "WinState");
        if (save) {
            save->lostCount = 0;
        }
    } else {
        Publish(engine(), Message::WithLevel(VekMessageType::OnLoseGame, currentLevel));
        co_await engine::wait::Seconds(kResultDelaySeconds);
        phase_ = Phase::Result;
        Switch(mainStateMachine, "LoseState");
        if (save && save->lostCount < GameData::kMaxCount) {
            ++save->lostCount;
        }
    }
    if (data) {
        data->SaveData();
    }
    analytics.LogEvent(kEventLevelEnd, {{analytics::kParameterLevelName, LevelName()},
                                        {"success", std::int64_t{*won_ ? 1 : 0}}});
}

}  // namespace velmora
