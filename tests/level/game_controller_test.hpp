#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "core/audio_controller.hpp"
#include "core/i_message_handle.hpp"
#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "core/scene_builders.hpp"
#include "core/scene_controller.hpp"
#include "data/boost_data_controller.hpp"
#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "data/pass_helper_controller.hpp"
#include "data/player_classify_controller.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/silent_audio_backend.hpp"
#include "engine/engine.hpp"
#include "engine/input/input_router.hpp"
#include "engine/scene/async_scene_loader.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/ui/rect_transform.hpp"
#include "level/customer_factory.hpp"
#include "level/game_controller.hpp"
#include "online/game_services.hpp"
#include "online/local_analytics.hpp"
#include "screens/level/level_screens.hpp"

namespace velmora::testing {

inline constexpr int kFramesPerSecond = 60;

// Every message of the level's types, with the frame it went out in and what the loop had
// decided by then.
class LevelMessageLog : public IMessageHandle {
public:
    struct Entry {
        VekMessageType type;
        std::int64_t frame;
        bool outcomeKnown;
    };
    engine::Engine* engine = nullptr;
    std::vector<Entry> entries;

    void Handle(const Message& message) override {
        const GameController* loop = GameController::Instance(*engine);
        entries.push_back(
            {message.type, engine->time().frameCount(), loop && loop->won().has_value()});
    }
    int CountOf(VekMessageType type) const {
        int n = 0;
        for (const Entry& e : entries) {
            n += e.type == type ? 1 : 0;
        }
        return n;
    }
    std::optional<Entry> First(VekMessageType type) const {
        for (const Entry& e : entries) {
            if (e.type == type) {
                return e;
            }
        }
        return std::nullopt;
    }
    std::vector<VekMessageType> Types() const {
        std::vector<VekMessageType> types;
        for (const Entry& e : entries) {
            types.push_back(e.type);
        }
        return types;
    }
};

// A level of hand-made data in a small scene: the bus, audio, the catalogue and a fresh save as
// the persistent services, then a level object with the real spawner and the level loop.
class LevelLoopTest : public EngineTest {
protected:
    LevelLoopTest() {
        RegisterSceneBuilders(eng().system<engine::AsyncSceneLoader>());
        engine::GameObject& services = scene().CreateRoot("Services");
        services.AddComponent<MessageManager>();
        services.CreateChild("Scenes").AddComponent<SceneController>();
        services.CreateChild("Audio").AddComponent<AudioController>();
        services.CreateChild("Hotels").AddComponent<HotelDataController>();
        services.CreateChild("Levels").AddComponent<LevelDataController>();
        services.CreateChild("Boosts").AddComponent<BoostDataController>();
        services.CreateChild("PassHelper").AddComponent<PassHelperController>();
        services.CreateChild("PlayerClassify").AddComponent<PlayerClassifyController>();
        DataController& data = services.CreateChild("Data").AddComponent<DataController>();
        StepUntil([&data] { return data.isLoaded(); }, 120);
        log_.engine = &eng();
        for (const VekMessageType type :
             {VekMessageType::OnGameStart, VekMessageType::OnGamePlay, VekMessageType::OnGamePause,
              VekMessageType::OnGameEnd, VekMessageType::OnWinGame, VekMessageType::OnLoseGame,
              VekMessageType::OnChangeScene}) {
            subscriptions_.push_back(MessageManager::instance(eng())->Subscribe(type, &log_));
        }
    }

    // A level of hotel 1 (level 1 unless told) with `guests` guests that never arrive during a
    // test, so that only the test moves the spawner's count.
    static LevelData MakeLevel(int limitSeconds, int objective,
                               std::vector<std::int32_t> conditions, int guests = 4) {
        LevelData level;
        level.chapter = 1;
        level.id = 1;
        level.limitTime = limitSeconds;
        level.objectiveId = 0;
        level.objective = objective;
        level.conditions = std::move(conditions);
        CustomerData guest;
        guest.appearDelay = 1e6f;
        level.customers.assign(static_cast<std::size_t>(guests), guest);
        return level;
    }

    // Builds the level object with plain screen machines (named empty states) and activates it.
    GameController& StartLevel(const LevelData& level, bool startLoop = true) {
        LevelDataController::Instance(eng())->currentLevel = std::make_shared<LevelData>(level);
        engine::GameObject& root = scene().CreateRoot("Level", false);
        factory_ = &root.CreateChild("Spawner").AddComponent<CustomerFactory>();
        loop_ = &root.AddComponent<GameController>();
        loop_->mainStateMachine = Machine(
            root, "MainStateMachine",
            {"TargetState", "PlayState", "PauseState", "QuitState", "WinState", "LoseState"});
        loop_->subStateMachine =
            Machine(root, "SubStateMachine",
                    {"EmptyState", "ViolateState", "SecondChanceState", "AdsSecondChanceState"});
        level_ = engine::Ref<engine::GameObject>(root);
        root.SetActive(true);
        if (startLoop) {
            loop_->StartGameLoop();
        }
        return *loop_;
    }

    // Builds the level object and the level's real screens; the play screen starts the loop.
    GameController& StartLevelWithScreens(const LevelData& level) {
        LevelDataController::Instance(eng())->currentLevel = std::make_shared<LevelData>(level);
        engine::GameObject& root = scene().CreateRoot("Level", false);
        factory_ = &root.CreateChild("Spawner").AddComponent<CustomerFactory>();
        loop_ = &root.AddComponent<GameController>();
        level_ = engine::Ref<engine::GameObject>(root);
        root.SetActive(true);
        screens_ = BuildLevelScreens(scene(), loop_);
        return *loop_;
    }

    // The element at `path` under the level screens' canvas, or null.
    engine::GameObject* At(const std::string& path) const {
        return screens_.canvas ? screens_.canvas->FindChild(path) : nullptr;
    }
    // Taps the middle of the element at `path` (under the screens' canvas) at its screen point.
    engine::TapOutcome TapAt(const std::string& path) {
        engine::GameObject* object = At(path);
        EXPECT_NE(object, nullptr) << path;
        if (!object) {
            return engine::TapOutcome::NotFound;
        }
        const engine::Vec2 point =
            object->GetComponent<engine::RectTransform>()->ScreenRect().center();
        return eng().system<engine::InputRouter>().TapAt(point.x, point.y);
    }
    // The target card's Play, tapped where it shows, and the frame it takes.
    void Play() {
        ASSERT_EQ(TapAt("MainStateMachine/TargetState/Window/TargetPlayButton"),
                  engine::TapOutcome::Ui);
        Frames(1);
    }
    void RealSeconds(double seconds) { Frames(static_cast<int>(seconds * kFramesPerSecond)); }

    // Destroys the level object (the scene's end) and lets the frame finish.
    void EndLevel() {
        eng().Destroy(level_.get());
        Frames(1);
        loop_ = nullptr;
        factory_ = nullptr;
        switches_.clear();
    }

    engine::Ref<engine::ScreenMachine> Machine(engine::GameObject& parent, const char* name,
                                               std::initializer_list<const char*> states) {
        engine::GameObject& object = parent.CreateChild(name);
        for (const char* state : states) {
            object.CreateChild(state);
        }
        auto& machine = object.AddComponent<engine::ScreenMachine>();
        const std::string machineName = name;
        connections_.push_back(
            machine.onStateChanged.AddListener([this, machineName](const std::string& state) {
                switches_.push_back(machineName + "/" + state);
            }));
        return engine::Ref<engine::ScreenMachine>(machine);
    }

    std::string SubState() const { return loop_->subStateMachine->currentStateName(); }
    std::string MainState() const { return loop_->mainStateMachine->currentStateName(); }
    int SwitchesTo(const std::string& state) const {
        int n = 0;
        for (const std::string& s : switches_) {
            n += s.size() >= state.size() &&
                         s.compare(s.size() - state.size(), state.size(), state) == 0
                     ? 1
                     : 0;
        }
        return n;
    }

    // Steps until the play phase now running (or about to) ends; returns the frames it took.
    int StepUntilPlayEnds(int maxFrames = 60 * 600) {
        const std::int64_t start = eng().time().frameCount();
        StepUntil([this] { return loop_->phase() > GameController::Phase::Playing; }, maxFrames);
        return static_cast<int>(eng().time().frameCount() - start);
    }

    // The violation screen's real seconds, then the offer.
    void StepToOffer() {
        StepUntil([this] { return loop_->phase() == GameController::Phase::AwaitingSecondChance; },
                  kFramesPerSecond * 4);
    }

    engine::SilentAudioBackend& silent() { return *eng().system<engine::AudioSystem>().silent(); }
    LocalAnalytics& analytics() {
        return dynamic_cast<LocalAnalytics&>(eng().system<GameServices>().analytics());
    }
    GameData& save() { return *DataController::Instance(eng())->gameData; }

    LevelMessageLog log_;
    std::vector<engine::Connection> subscriptions_;
    std::vector<engine::Connection> connections_;
    std::vector<std::string> switches_;  // "Machine/State" in switch order
    engine::Ref<engine::GameObject> level_;
    LevelScreens screens_;
    GameController* loop_ = nullptr;
    CustomerFactory* factory_ = nullptr;
};

}  // namespace velmora::testing
