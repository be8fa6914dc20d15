/*
 * Runs the level's two screen machines against a loop started on a level made up by the test, and
 * checks the states, the texts, the freeze reasons and the messages sent. The helpers read through
 * screens_, so a test starts its level before it uses them. Play then goes from the target card to
 * PlayState, into pause and back, with the message log showing what was started and what was
 * merely resumed.
 */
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
        // A missing object and an object without a Text both give this marker with the path in it,
        // so a failed comparison names what was not found instead of crashing on a null pointer.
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
    // A failed ASSERT here leaves just this helper, not the calling test; the test would then fail
    // while waiting for its next state.
    void Play() {
        ASSERT_EQ(Tap("TargetPlayButton"), engine::TapOutcome::Ui);
        Frames(1);
    }
};

TEST_F(LevelScreensTest, TheLoopIsPointedAtBothMachinesAndEachStartsOnItsFirstState) {
    GameController& loop = StartLevelWithScreens(MakeLevel(60, 10, {1, 2}));
    Frames(1);
    // The raw pointers are compared, so the loop must hold the very machines of the fixture and
    // not others of the same kind.
    EXPECT_EQ(loop.mainStateMachine.get(), screens_.mainStateMachine.get());
    EXPECT_EQ(loop.subStateMachine.get(), screens_.subStateMachine.get());
    EXPECT_EQ(MainState(), "TargetState");
    EXPECT_EQ(SubState(), "EmptyState");
    // Adding a state to either machine, or dropping one, means changing these counts.
    EXPECT_EQ(screens_.mainStateMachine->stateCount(), 6);
    EXPECT_EQ(screens_.subStateMachine->stateCount(), 4);
    // The 10 given to MakeLevel comes back as the card's target, and the two conditions come back
    // as two lines in one text, separated by a line break.
    EXPECT_EQ(TextAt("MainStateMachine/TargetState/Window/Objective"), "Get enough coin: 10");
    EXPECT_EQ(TextAt("MainStateMachine/TargetState/Window/Conditions"),
              "Throw no item away\nLeave no guest unserved");
}

TEST_F(LevelScreensTest, TargetCardHoldsPlayUntilTappedThenThePlayScreenStartsTheLoopOnce) {
    GameController& loop = StartLevelWithScreens(MakeLevel(60, 10, {}));
    // One second is less than the time after which the card closes by itself, so the loop must
    // still be Idle.
    Seconds(1);
    EXPECT_EQ(loop.phase(), Phase::Idle);
    // Comparing the whole list also rules out a second reason, which would keep the clock frozen
    // after the card has gone.
    EXPECT_EQ(eng().time().freezeReasons(), std::vector<std::string>{"target"});
    Play();
    StepToMainState("PlayState");
    StepUntil([&] { return loop.phase() == Phase::Playing; }, kFramesPerSecond);
    EXPECT_FALSE(eng().time().frozen());
    // The card's own signal goes out before the loop's start.
    EXPECT_EQ(log_.Types(),
              (std::vector<VekMessageType>{VekMessageType::OnGamePlay, VekMessageType::OnGameStart,
                                           VekMessageType::OnGamePlay}));
    EXPECT_EQ(loop.phase(), Phase::Playing);
    ASSERT_EQ(Tap("PauseButton"), engine::TapOutcome::Ui);
    EXPECT_EQ(MainState(), "PauseState");
    Frames(1);
    // The reason is read one frame after the state change; "target" must be gone from the list as
    // well, or continuing would not unfreeze play.
    EXPECT_EQ(eng().time().freezeReasons(), std::vector<std::string>{"pause"});
    const engine::Micros paused = eng().time().gameMicros();
    Seconds(1);
    EXPECT_EQ(eng().time().gameMicros(), paused);
    ASSERT_EQ(Tap("PauseContinueButton"), engine::TapOutcome::Ui);
    StepToMainState("PlayState");
    Frames(1);
    EXPECT_FALSE(eng().time().frozen());
    EXPECT_EQ(log_.CountOf(VekMessageType::OnGameStart), 1);
    // Resuming adds one OnGamePlay to the earlier two but no OnGameStart, which shows that the
    // loop was continued and not started again.
    EXPECT_EQ(log_.CountOf(VekMessageType::OnGamePlay), 3);
}

}  // namespace
}  // namespace velmora::testing
