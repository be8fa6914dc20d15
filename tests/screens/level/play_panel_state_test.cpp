/*
 * Opens the lobby's pre-level panel and checks what its Play button costs: one heart normally,
 * nothing while unlimited energy runs, and with no hearts the refill panel in place of a level.
 * OpenPanel writes the save before it leaves the splash, then waits until the panel is the current
 * sub state. Hearts are compared after the tap and again once the level has loaded, so a charge
 * made late would be noticed too.
 */
#include "screens/level/play_panel_state.hpp"

#include <string>

#include "data/level_data.hpp"
#include "engine/input/input_router.hpp"
#include "engine/ui/text.hpp"
#include "screens/economy/boost_script.hpp"
#include "screens/lobby/lobby_loop_test.hpp"

namespace velmora::testing {
namespace {

// The pre-level panel's Play, from a lobby with ten levels passed.
class PlayPanel : public LobbyLoopTest {
protected:
    void OpenPanel(int hearts, int unlimitedSeconds) {
        HavePassed(1, 10);
        save().heart = hearts;
        save().unlimitedHeartDuration = unlimitedSeconds;
        // The unlimited period is counted from this stamp, so setting it to now gives the test the
        // full duration.
        save().unlimitedHeartTimeStamp = data().NowStamp();
        // Done before the splash is left, so the lobby finds today's reward already claimed when
        // it opens.
        ClaimedTodaysDailyReward();
        TapSplashPlay("Menu");
        ArriveInLobby();
        ASSERT_EQ(TapOn("PlayButton"), engine::TapOutcome::Ui);
        StepUntil([&] { return SubState() == "PlayPanelState"; }, kFps);
        RealSeconds(0.5);
    }
    engine::TapOutcome TapPanel(const std::string& name) {
        return TapPath("SubCanvas/SubStateMachine/PlayPanelState/Window/" + name);
    }
    // rfind with position 0 can match at the very start only, so this is a prefix test:
    // "Hotel_1_11" passes and "Menu" does not.
    bool InLevel() { return ActiveScene().rfind("Hotel_", 0) == 0; }
};

TEST_F(PlayPanel, ItShowsTheLevelOfferedAndExplainsItsObjective) {
    OpenPanel(3, 0);
    const PlayPanelState* panel = FindComponent<PlayPanelState>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->shownLevel(), nullptr);
    // Levels 1 to 10 are marked as passed, so the panel must offer 11.
    EXPECT_EQ(panel->shownLevel()->id, 11);
    EXPECT_EQ(panel->levelText->text, "Level 11");
    const int target = panel->shownLevel()->objective;
    EXPECT_EQ(panel->objectiveText->text, std::to_string(target));
    ASSERT_EQ(TapPanel("Objective"), engine::TapOutcome::Ui);
    EXPECT_NE(panel->shownTooltip().find(std::to_string(target)), std::string::npos)
        << panel->shownTooltip();
    // Only the three kinds chosen before a level have toggles.
    ASSERT_TRUE(panel->boosts);
    int shown = 0;
    for (const auto& toggle : panel->boosts->toggles) {
        // Empty slots and inactive toggles add 0, so the array may be longer than the three that
        // are shown.
        shown += toggle && toggle->gameObject().activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 3);
}

TEST_F(PlayPanel, TwoTapsOnPlayInOneFrameSpendOneHeartAndLoadOnce) {
    OpenPanel(3, 0);
    ASSERT_EQ(TapPanel("PlayButton"), engine::TapOutcome::Ui);
    // The second tap's outcome is not checked, since it may be taken or not, as long as the hearts
    // go from 3 to 2 and no further.
    TapPanel("PlayButton");
    EXPECT_EQ(Hearts(), 2);
    EXPECT_TRUE(levels().heartSpent);
    // The load waits for the panel's close, in real time.
    Frames(static_cast<int>(PlayPanelState::kLoadDelaySeconds * kFps) - 3);
    EXPECT_FALSE(InLevel());
    StepUntil([&] { return InLevel() && SceneSettled(ActiveScene()); });
    EXPECT_EQ(ActiveScene(), "Hotel_1_11");
    EXPECT_EQ(Hearts(), 2);
}

TEST_F(PlayPanel, WithoutHeartsPlayOpensTheRefillPanelWhoseCloseComesBack) {
    OpenPanel(0, 0);
    ASSERT_EQ(TapPanel("PlayButton"), engine::TapOutcome::Ui);
    Frames(2);
    EXPECT_EQ(SubState(), "RefillEnergyState");
    EXPECT_EQ(Hearts(), 0);
    RealSeconds(0.5);
    ASSERT_EQ(TapPath("SubCanvas/SubStateMachine/RefillEnergyState/Window/CloseButton"),
              engine::TapOutcome::Ui);
    StepUntil([&] { return SubState() == "PlayPanelState"; }, kFps * 2);
    // A load left pending by the refused Play would have these three seconds to show itself.
    RealSeconds(3);
    EXPECT_FALSE(InLevel());
}

TEST_F(PlayPanel, UnlimitedEnergyStartsTheLevelWithoutSpendingAndTheWinGivesNoHeart) {
    // No hearts but an hour of unlimited energy, so the start can be owed to nothing but the
    // unlimited period.
    OpenPanel(0, 3600);
    ASSERT_EQ(TapPanel("PlayButton"), engine::TapOutcome::Ui);
    StepUntil([&] { return InLevel() && SceneSettled(ActiveScene()); });
    EXPECT_EQ(Hearts(), 0);
    EXPECT_FALSE(levels().heartSpent);
    PlayRunningLevelAs(BotPolicyKind::Planner, true);
    LeaveResultToLobby(true);
    // Since heartSpent was false, the win has no heart to give back and the count stays 0, while
    // the level is still recorded as completed.
    EXPECT_EQ(Hearts(), 0);
    EXPECT_TRUE(levels().IsCompleted(1, 11));
}

}  // namespace
}  // namespace velmora::testing
