/*
 * Walks the level scene's main screens frame by frame: target card, play, pause, quit and win. Two
 * clocks matter here: real time runs on under a panel, while game time must stand still until play
 * is back. Buttons are tapped by name, and StepUntil then waits for the state name, because a
 * panel's close has to finish before the next state becomes current. Tests that need a running
 * level begin with PlayFirstLevel, which waits for the screen and then for the loop's phase.
 */
#include "screens/level/level_screen_states.hpp"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/boost_type.hpp"
#include "data/data_controller.hpp"
#include "engine/screens/screen_machine.hpp"
#include "level/customer_controller.hpp"
#include "level/game_controller.hpp"
#include "level/level_scene_test.hpp"
#include "screens/level/level_hud.hpp"
#include "stations/machine_base.hpp"

namespace velmora::testing {
namespace {

using Phase = GameController::Phase;

class LevelScreenStatesTest : public LevelSceneTest {
protected:
    std::string MainState() { return game().mainStateMachine->currentStateName(); }
    void StepToMainState(const std::string& state) {
        StepUntil([&] { return MainState() == state; }, 5 * 60);
    }
    // PlayState must carry a PlayScreen, as the pointer is dereferenced unchecked; it is looked up
    // again on every call, so no reference outlives a scene by way of the fixture.
    PlayScreen& play() {
        return *object("LevelScreensCanvas/MainStateMachine/PlayState").GetComponent<PlayScreen>();
    }
    // Loads the first level and lets the card close by itself.
    void PlayFirstLevel() {
        LoadLevel(1);
        StepToMainState("PlayState");
        // The state name and the loop's phase are separate signals, so both are waited for; a test
        // that went by the name alone could act before the phase is Playing.
        StepUntil([&] { return game().phase() == Phase::Playing; }, 60);
    }
    DataController& data() { return *DataController::Instance(eng()); }
};

TEST_F(LevelScreenStatesTest, TheCardFreezesPlayForItsTimeThenTheFirstHudFrameShowsTheClock) {
    LoadLevel(1);
    ASSERT_EQ(MainState(), "TargetState");
    const auto& card =
        *object("LevelScreensCanvas/MainStateMachine/TargetState").GetComponent<TargetScreen>();
    // Game time is noted while the card is up, as the mark that must not move until play begins.
    const engine::Micros gameAt = eng().time().gameMicros();
    // 2.5 s of real time and the quarter-second close, all frozen.
    double lastShown = 0;
    // Real time is read before each step, so on leaving the loop lastShown is the time of the last
    // frame that still had the card. The 300-frame limit ends the loop if the card stays, and the
    // assertion after it then fails.
    for (int frame = 0; frame < 5 * 60 && MainState() == "TargetState"; ++frame) {
        EXPECT_TRUE(eng().time().frozen());
        lastShown = eng().time().realtimeSinceStartup();
        Step();
    }
    ASSERT_EQ(MainState(), "PlayState");
    const double closesAfter = TargetScreen::kShowSeconds + LevelPanelState::kCloseSeconds;
    // The two bounds pin the close to one frame: the last frame with the card lies before 2.5 +
    // 0.25 = 2.75 s, and the first frame without it lies at or after that. The 1e-6 absorbs
    // floating-point rounding.
    EXPECT_LT(lastShown - card.shownAt(), closesAfter);
    EXPECT_GE(eng().time().realtimeSinceStartup() - card.shownAt(), closesAfter - 1e-6);
    // Even the step that switched to PlayState must not have advanced game time, yet by the end of
    // that step the loop has left Idle.
    EXPECT_EQ(eng().time().gameMicros(), gameAt);
    EXPECT_NE(game().phase(), Phase::Idle);
    const LevelHud* hud =
        object("LevelScreensCanvas/MainStateMachine/PlayState").GetComponentInChildren<LevelHud>();
    ASSERT_NE(hud, nullptr);
    // No step runs between the state change and this comparison, so the text and the remaining
    // time belong to the same frame; a clock filled in one frame late would fail here.
    EXPECT_EQ(hud->shownTime(), FormatRemainingTime(game().RemainTime()));
    EXPECT_FALSE(hud->shownTime().empty());
    Step(3);
    EXPECT_GT(eng().time().gameMicros(), gameAt);
}

TEST_F(LevelScreenStatesTest, TheClockShowsEverySecondInTurn) {
    PlayFirstLevel();
    const LevelHud& hud =
        *object("LevelScreensCanvas/MainStateMachine/PlayState").GetComponentInChildren<LevelHud>();
    // Starting with the text already on show keeps back() valid and means that just the changes
    // are added.
    std::vector<std::string> shown{hud.shownTime()};
    for (int frame = 0; frame < 4 * 60; ++frame) {
        Step();
        if (hud.shownTime() != shown.back()) {
            shown.push_back(hud.shownTime());
        }
    }
    // Four entries are the starting text plus three changes, which 240 frames must produce for the
    // comparison below to mean anything.
    ASSERT_GE(shown.size(), 4u);
    for (std::size_t i = 1; i < shown.size(); ++i) {
        // Turns minutes and seconds into seconds: "1:05" gives 1 * 60 + 5 = 65. The text must
        // contain a colon.
        const auto seconds = [](const std::string& text) {
            const auto colon = text.find(':');
            return std::stoi(text.substr(0, colon)) * 60 + std::stoi(text.substr(colon + 1));
        };
        // Earlier minus later must be exactly 1, also across a minute: "1:00" then "0:59" gives 60
        // - 59. A skipped second would give 2, and a clock running upwards a negative number.
        EXPECT_EQ(seconds(shown[i - 1]) - seconds(shown[i]), 1) << shown[i - 1] << " " << shown[i];
    }
}

TEST_F(LevelScreenStatesTest, QuitThenCancelThenContinueResumesPlay) {
    PlayFirstLevel();
    ASSERT_EQ(TapName("PauseButton"), engine::TapOutcome::Ui);
    ASSERT_EQ(MainState(), "PauseState");
    ASSERT_EQ(TapName("PauseQuitButton"), engine::TapOutcome::Ui);
    ASSERT_EQ(MainState(), "PauseState");  // its close shows first
    StepToMainState("QuitState");
    // Taken in QuitState and compared again in PauseState, so a freeze that lapsed while one panel
    // hands over to the other would show as moved game time.
    const engine::Micros pausedAt = eng().time().gameMicros();
    ASSERT_EQ(TapName("QuitCancelButton"), engine::TapOutcome::Ui);
    StepToMainState("PauseState");
    EXPECT_EQ(eng().time().gameMicros(), pausedAt);
    ASSERT_EQ(TapName("PauseContinueButton"), engine::TapOutcome::Ui);
    StepToMainState("PlayState");
    Step(2);
    EXPECT_FALSE(eng().time().frozen());
    EXPECT_GT(eng().time().gameMicros(), pausedAt);
    EXPECT_EQ(game().phase(), Phase::Playing);
    // Opening the quit panel and cancelling must not count as a loss; that is left to the confirm
    // button.
    EXPECT_EQ(data().gameData->lostCount, 0);
}

TEST_F(LevelScreenStatesTest, ConfirmingQuitSavesOneMoreLossAndLoadsTheLobbyWithoutALevelEnd) {
    PlayFirstLevel();
    const int lost = data().gameData->lostCount;
    ASSERT_EQ(TapName("PauseButton"), engine::TapOutcome::Ui);
    ASSERT_EQ(TapName("PauseQuitButton"), engine::TapOutcome::Ui);
    StepToMainState("QuitState");
    ASSERT_EQ(TapName("QuitConfirmButton"), engine::TapOutcome::Ui);
    // No frame is stepped between the two presses, so the button is still there to take the second
    // one, and the count must still rise by one.
    EXPECT_EQ(TapName("QuitConfirmButton"), engine::TapOutcome::Ui);  // a second press: no more
    EXPECT_EQ(data().gameData->lostCount, lost + 1);
    // The save is flushed first so that the file read below already holds the new count.
    data().FlushSave();
    std::ifstream file(data().errorDataPath);
    std::stringstream text;
    text << file.rdbuf();
    // The search text has no space after the colon, so it relies on the save being written as
    // compact JSON.
    EXPECT_NE(text.str().find("\"lostCount\":" + std::to_string(lost + 1)), std::string::npos);

    // The loop never reaches its end while the menu loads.
    StepUntil([&] { return GameController::Instance(eng()) == nullptr || SceneSettled("Menu"); },
              10 * 60);
    if (GameController* loop = GameController::Instance(eng())) {
        // The comparison as integers relies on the order of the Phase values, with Ending placed
        // after the phases of play.
        EXPECT_LT(static_cast<int>(loop->phase()), static_cast<int>(Phase::Ending));
    }
    StepUntil([&] { return SceneSettled("Menu"); }, 10 * 60);
    EXPECT_EQ(data().gameData->lostCount, lost + 1);
}

TEST_F(LevelScreenStatesTest, ThePauseButtonIsRefusedOnceTheLevelEnds) {
    PlayFirstLevel();
    EXPECT_TRUE(play().pauseAllowed());
    // The objective reached and a second of play left: the level ends with a win.
    const int objective = game().currentLevel->objective;
    // All four gains are set to the objective, so the win does not depend on which of them this
    // level counts.
    game().coinGain = game().servedGain = game().likeGain = game().happyGain = objective;
    // The cast drops the fraction, so one to two seconds remain: with 58.7 s left, 57 are taken
    // away and 1.7 stay.
    game().bonusTime -= static_cast<int>(game().RemainTime()) - 1;
    StepUntil([&] { return game().phase() == Phase::Ending; }, 3 * 60);
    EXPECT_FALSE(play().pauseAllowed());
    // The tap's outcome is left open; what matters is that the state does not change to
    // PauseState.
    TapName("PauseButton");
    EXPECT_EQ(MainState(), "PlayState");
    StepToMainState("WinState");
}

TEST_F(LevelScreenStatesTest, BoostButtonsActOnlyWithMoreInStockThanTheirRequirement) {
    PlayFirstLevel();
    MachineBase& coffee = station("CoffeeMachine");
    StepSeconds(1);
    // Stock must still be 0 after a second of play, so that whatever appears later can be put down
    // to the boosts.
    ASSERT_EQ(coffee.Report().stock, 0);
    const int magic = data().GetBoostQuantity(static_cast<int>(BoostType::Magic));
    const int candy = data().GetBoostQuantity(static_cast<int>(BoostType::Candy));
    // The count held is passed as the requirement, and holding n is not more than n, so both calls
    // are refused whatever the save contains.
    EXPECT_FALSE(play().OnClickMagicBtn(magic));
    EXPECT_FALSE(play().OnClickCandyBtn(candy));
    EXPECT_EQ(coffee.Report().stock, 0);
    // The second chance's requirement applies even with nothing held, and consumes nothing.
    EXPECT_TRUE(play().OnClickMagicBtn(-1));
    // With -1 as the requirement even a count of 0 is enough. After both accepted calls the coffee
    // machine holds 2, while the Magic count stays as it was.
    EXPECT_TRUE(play().OnClickCandyBtn(-1));
    EXPECT_EQ(coffee.Report().stock, 2);
    EXPECT_EQ(data().GetBoostQuantity(static_cast<int>(BoostType::Magic)), magic);
}

}  // namespace
}  // namespace velmora::testing
