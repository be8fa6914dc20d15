#include <memory>
#include <string>

#include "bots/bot_play.hpp"
#include "bots/bot_policy.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data.hpp"
#include "engine/input/input_router.hpp"
#include "engine/random/random.hpp"
#include "engine/time/time_source.hpp"
#include "level/game_controller.hpp"
#include "screens/lobby/lobby_loop_test.hpp"
#include "screens/lobby/new_hotel_state.hpp"
#include "screens/lobby/upgrade_element.hpp"
#include "screens/lobby/upgrade_panel_state.hpp"

namespace velmora::testing {
namespace {

// A player from a fresh save, through taps only: every level is played by the planner bot (the one
// the balance report uses); between levels the player claims what the lobby offers, takes an
// upgrade and presses Play, until the second hotel opens.
class ScriptedPlayer : public LobbyLoopTest {
protected:
    engine::GameObject* Panel(const char* state) {
        engine::Scene* scene = eng().scenes().activeScene();
        return scene ? scene->Find(std::string("SubCanvas/SubStateMachine/") + state) : nullptr;
    }
    engine::TapOutcome TapUnder(engine::GameObject* root, const std::string& name) {
        return TapObject(root ? root->FindChild(name) : nullptr, name);
    }

    // Plays the level on screen with the planner bot, through taps at screen points; returns
    // whether it was won. Like a player it takes the free first second chance and declines the
    // paid ones.
    bool PlayLevel() {
        GameController* loop = GameController::Instance(eng());
        EXPECT_NE(loop, nullptr);
        if (!loop) {
            return false;
        }
        const std::unique_ptr<BotPolicy> bot = MakeBotPolicy(BotPolicyKind::Planner);
        engine::Random random(kTestSeed, kBotRandomStream);
        const auto layout = RunningLevelLayout(eng());
        const BotPlayOutcome outcome = PlayRunningLevel(
            eng(), *bot, random, layout ? &*layout : nullptr,
            LevelFrameBudget(loop->currentLevel->limitTime), SecondChances::TakeFree);
        EXPECT_TRUE(outcome.ended) << outcome.error;
        StepUntil([&] { return loop->phase() == GameController::Phase::Result; }, kFps * 10);
        return outcome.won.value_or(false);
    }

    // From the lobby into the next level: whatever shows over the hub is answered first.
    void PlayOn() {
        for (int step = 0; step < 60; ++step) {
            const std::string scene = ActiveScene();
            if (scene.rfind("Hotel_", 0) == 0 && SceneSettled(scene)) {
                return;
            }
            if (!SceneSettled("Menu") || lobby().arrivalRunning() || lobby().fogBusy()) {
                Frames(10);
                continue;
            }
            if (FindNamed("ClaimButton")) {  // a reward panel or the daily reward
                TapOn("ClaimButton");
                RealSeconds(1.5);
                continue;
            }
            if (FindNamed("NextButton")) {  // the new-hotel screen
                TapOn("NextButton");
                RealSeconds(1.5);
                continue;
            }
            const std::string sub = SubState();
            if (sub == "UpgradePanelState") {
                Upgrade();
                TapUnder(Panel("UpgradePanelState"), "CloseButton");
                RealSeconds(1);
            } else if (sub == "PlayPanelState") {
                TapUnder(Panel("PlayPanelState"), "PlayButton");
                RealSeconds(1);
            } else if (sub == "EmptyState") {
                TapOn("PlayButton");
                RealSeconds(0.5);
            } else {
                FAIL() << "the lobby shows " << sub;
            }
        }
        FAIL() << "Play never led into a level";
    }

    // Starts the selected upgrade when the coins allow and lets the wall clock finish it.
    void Upgrade() {
        RealSeconds(0.5);
        auto* panel = Panel("UpgradePanelState");
        auto* screen = panel ? panel->GetComponent<UpgradePanelState>() : nullptr;
        if (!screen || !screen->currentElement || screen->isMax() ||
            screen->coinPrice() > Coins() || !screen->isPricePanelShown()) {
            return;
        }
        upgradedItem_ = screen->currentElement->id;
        upgradedFrom_ = data().GetItemLevel(upgradedItem_);
        TapUnder(panel, "UpgradeButton");
        RealSeconds(0.5);
        // The step takes its minutes on the wall clock, also while the player is away.
        clock().SetUtc(
            engine::DateTime(clock().UtcNow().micros() + engine::SecondsToMicros(6 * 3600)));
    }
    engine::ManualTimeSource& clock() { return *eng().manualClock(); }

    int upgradedItem_ = 0;
    int upgradedFrom_ = 0;
};

TEST_F(ScriptedPlayer, FromAFreshSaveThroughTheFirstHotelUntilTheSecondOpens) {
    const int requirement = HotelDataController::Instance(eng())->GetHotelDataById(1)->requirement;
    TapSplashPlay("Hotel_1_1");
    int wins = 0;
    bool visitedUpgrades = false;
    for (int round = 0;
         round < requirement + 8 && levels().GetLatestLevelDoneByHotel(1) < requirement; ++round) {
        const bool won = PlayLevel();
        wins += won ? 1 : 0;
        LeaveResultToLobby(won);
        if (won && !visitedUpgrades && levels().GetCurrentTotalPassedLevel() >= 3) {
            // Once a few levels are behind, the player looks at the upgrades.
            visitedUpgrades = true;
            RealSeconds(LobbyState::kFreezeGuardSeconds);
            ASSERT_EQ(TapOn("UpgradeButton"), engine::TapOutcome::Ui);
            StepUntil([&] { return SubState() == "UpgradePanelState"; }, kFps * 3);
            Upgrade();
            TapUnder(Panel("UpgradePanelState"), "CloseButton");
            RealSeconds(1);
        }
        if (levels().GetLatestLevelDoneByHotel(1) >= requirement) {
            break;
        }
        PlayOn();
    }
    EXPECT_GE(wins, requirement);
    EXPECT_EQ(levels().GetLatestLevelDoneByHotel(1), requirement);
    ASSERT_TRUE(levels().currentLevel);
    EXPECT_EQ(levels().currentLevel->chapter, 2);
    ASSERT_NE(upgradedItem_, 0) << "the player never afforded an upgrade";
    EXPECT_GT(data().GetItemLevel(upgradedItem_), upgradedFrom_);
    // The new-hotel screen names the second hotel, and the lobby moves there after it.
    for (int step = 0; step < 40 && SubState() != "NewHotelState"; ++step) {
        if (FindNamed("ClaimButton")) {
            TapOn("ClaimButton");
        }
        RealSeconds(1);
    }
    ASSERT_EQ(SubState(), "NewHotelState");
    EXPECT_EQ(FindComponent<NewHotelState>()->shownHotel(), 2);
    ASSERT_EQ(TapOn("NextButton"), engine::TapOutcome::Ui);
    StepUntil([&] { return levels().worldIndex == 2 && !lobby().fogBusy(); }, kFps * 6);
}

}  // namespace
}  // namespace velmora::testing
