#include "screens/level/level_screens.hpp"

#include <functional>

#include <gtest/gtest.h>

#include "engine/input/input_router.hpp"
#include "engine/ui/text.hpp"
#include "level/game_controller_test.hpp"
#include "screens/level/level_screen_states.hpp"

namespace velmora::testing {
namespace {

using Phase = GameController::Phase;

class LevelScreensTest : public LevelLoopTest {
protected:
    engine::TapOutcome Tap(const std::string& name) {
        return eng().system<engine::InputRouter>().TapNamed(name);
    }
    // The text shown at `path` under the screens' canvas.
    std::string TextAt(const std::string& path) {
        engine::GameObject* object = screens_.canvas->FindChild(path);
        const engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<no text at " + path + ">";
    }
    std::string SubState() const { return screens_.subStateMachine->currentStateName(); }
    std::string MainState() const { return screens_.mainStateMachine->currentStateName(); }
    void StepToSubState(const std::string& state) {
        StepUntil([&] { return SubState() == state; }, kFramesPerSecond * 10);
    }
    void StepToMainState(const std::string& state) {
        StepUntil([&] { return MainState() == state; }, kFramesPerSecond * 10);
    }
    void Play() {
        ASSERT_EQ(Tap("TargetPlayButton"), engine::TapOutcome::Ui);
        Frames(1);
    }
};

TEST_F(LevelScreensTest, TheLoopIsPointedAtBothMachinesAndEachStartsOnItsFirstState) {
    GameController& loop = StartLevelWithScreens(MakeLevel(60, 10, {1, 2}));
    Frames(1);
    EXPECT_EQ(loop.mainStateMachine.get(), screens_.mainStateMachine.get());
    EXPECT_EQ(loop.subStateMachine.get(), screens_.subStateMachine.get());
    EXPECT_EQ(MainState(), "TargetState");
    EXPECT_EQ(SubState(), "EmptyState");
    EXPECT_EQ(screens_.mainStateMachine->stateCount(), 6);
    EXPECT_EQ(screens_.subStateMachine->stateCount(), 4);
    EXPECT_EQ(TextAt("MainStateMachine/TargetState/Window/Objective"), "Earn 10 coins");
    EXPECT_EQ(TextAt("MainStateMachine/TargetState/Window/Conditions"),
              "Throw no item away\nLeave no guest unserved");
}

TEST_F(LevelScreensTest, TargetCardHoldsPlayUntilTappedThenThePlayScreenStartsTheLoopOnce) {
    GameController& loop = StartLevelWithScreens(MakeLevel(60, 10, {}));
    Seconds(5);
    EXPECT_EQ(loop.phase(), Phase::Idle);
    EXPECT_EQ(eng().time().freezeReasons(), std::vector<std::string>{"target"});
    Play();
    EXPECT_EQ(MainState(), "PlayState");
    EXPECT_FALSE(eng().time().frozen());
    // The card's own signal goes out before the loop's start.
    EXPECT_EQ(log_.Types(),
              (std::vector<VekMessageType>{VekMessageType::OnGamePlay, VekMessageType::OnGameStart,
                                           VekMessageType::OnGamePlay}));
    EXPECT_EQ(loop.phase(), Phase::Playing);
    ASSERT_EQ(Tap("PauseButton"), engine::TapOutcome::Ui);
    EXPECT_EQ(MainState(), "PauseState");
    Frames(1);
    EXPECT_EQ(eng().time().freezeReasons(), std::vector<std::string>{"pause"});
    const engine::Micros paused = eng().time().gameMicros();
    Seconds(1);
    EXPECT_EQ(eng().time().gameMicros(), paused);
    ASSERT_EQ(Tap("PauseContinueButton"), engine::TapOutcome::Ui);
    Frames(2);
    EXPECT_EQ(MainState(), "PlayState");
    EXPECT_FALSE(eng().time().frozen());
    EXPECT_EQ(log_.CountOf(VekMessageType::OnGameStart), 1);
    EXPECT_EQ(log_.CountOf(VekMessageType::OnGamePlay), 3);
}

TEST_F(LevelScreensTest, ViolationScreenSaysWhyPlayStopped) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> conditions;
        std::function<void(GameController&, CustomerFactory&)> stop;
        int reason;
        const char* text;
    };
    const Case cases[] = {
        {"condition",
         {0, 2},
         [](GameController& l, CustomerFactory&) { l.AddNoServeCount(1); },
         2,
         "A guest was left unserved"},
        {"time", {0}, [](GameController&, CustomerFactory&) {}, 3, "Time is up!"},
        {"guests",
         {0},
         [](GameController& l, CustomerFactory& f) {
             f.totalCompletedCustomer = l.TotalCustomers();
         },
         4,
         "All guests are gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameController& loop = StartLevelWithScreens(MakeLevel(3, 1000, c.conditions));
        Play();
        c.stop(loop, *factory_);
        StepToSubState("ViolateState");
        EXPECT_EQ(screens_.subStateMachine->currentState()->GetComponent<ViolateScreen>()->reason(),
                  c.reason);
        EXPECT_EQ(TextAt("SubStateMachine/ViolateState/Window/Reason"), c.text);
        EndLevel();
    }
    const char* english[] = {"A guest left the line", "An item was thrown away",
                             "A guest was left unserved", "Time is up!", "All guests are gone"};
    for (int reason = 0; reason < 5; ++reason) {
        EXPECT_EQ(ViolateScreen::ReasonText(eng(), reason), english[reason]);
    }
}

TEST_F(LevelScreensTest, DecliningTheOfferLosesAndRetryGoesBackToTheMenu) {
    GameController& loop = StartLevelWithScreens(MakeLevel(1, 1000, {}));
    Play();
    StepToSubState("SecondChanceState");
    EXPECT_EQ(TextAt("SubStateMachine/SecondChanceState/Window/Description"),
              "+3 Guests, +60 Seconds");
    EXPECT_TRUE(loop.holdsFreeze());
    // The panel covers the play screen: its pause button cannot be reached.
    Tap("PauseButton");
    EXPECT_EQ(MainState(), "PlayState");
    ASSERT_EQ(Tap("SecondChanceCloseButton"), engine::TapOutcome::Ui);
    EXPECT_EQ(SubState(), "EmptyState");
    Frames(1);
    EXPECT_FALSE(loop.holdsFreeze());
    StepToMainState("LoseState");
    EXPECT_EQ(TextAt("MainStateMachine/LoseState/Window/Objective"), "Goal: 0 / 1000");
    EXPECT_EQ(TextAt("MainStateMachine/LoseState/Window/Reason"), "The goal was not reached");
    EXPECT_EQ(save().lostCount, 1);
    ASSERT_EQ(Tap("LoseRetryButton"), engine::TapOutcome::Ui);
    EXPECT_EQ(LevelDataController::Instance(eng())->totalCoinGain, -9);
    EXPECT_TRUE(SceneController::Instance(eng())->isChanging());
}

TEST_F(LevelScreensTest, ContinueOnTheWinScreenRecordsTheWinOnce) {
    GameController& loop = StartLevelWithScreens(MakeLevel(2, 100, {1}));
    save().heart = 3;
    const std::int32_t coins = save().coin;
    Play();
    loop.AddCoinGain(120);
    loop.AddLikeGain(3);
    loop.AddHappyGain(4);
    loop.servedGain = 5;
    StepToMainState("WinState");
    // 120 + 2 x 3 + 5 x (4 + 5) + 50 for the one condition kept.
    constexpr int kReward = 221;
    EXPECT_EQ(TextAt("MainStateMachine/WinState/Window/Reward"), "Reward: 221 coins");
    EXPECT_EQ(TextAt("MainStateMachine/WinState/Window/Coins"), "Coins: 120");
    EXPECT_EQ(TextAt("MainStateMachine/WinState/Window/Objective"), "Goal: 120 / 100");
    LevelDataController& levels = *LevelDataController::Instance(eng());
    EXPECT_EQ(levels.totalCoinGain, kReward);
    EXPECT_FALSE(levels.IsCompleted(1, 1));
    EXPECT_EQ(save().coin, coins);
    ASSERT_EQ(Tap("WinContinueButton"), engine::TapOutcome::Ui);
    Tap("WinContinueButton");
    EXPECT_TRUE(levels.IsCompleted(1, 1));
    EXPECT_EQ(save().coin, coins + kReward);
    EXPECT_EQ(save().heart, 4);
    ASSERT_TRUE(levels.currentLevel);
    EXPECT_EQ(levels.currentLevel->chapter, 1);
    EXPECT_EQ(levels.currentLevel->id, 2);
    EXPECT_EQ(levels.latestPassLevel, nullptr);
    EXPECT_TRUE(SceneController::Instance(eng())->isChanging());
}

}  // namespace
}  // namespace velmora::testing
