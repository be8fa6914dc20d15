#include "screens/lobby/lobby_loop_test.hpp"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "data/hotel_data_controller.hpp"
#include "data/level_data.hpp"
#include "engine/input/input_router.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/time/time_source.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "level/game_controller.hpp"
#include "screens/economy/boost_script.hpp"
#include "screens/economy/currency_state.hpp"
#include "screens/economy/daily_reward.hpp"
#include "screens/economy/reward_panel.hpp"
#include "screens/level/level_result_screens.hpp"
#include "screens/level/play_panel_state.hpp"
#include "screens/lobby/new_hotel_state.hpp"

namespace velmora::testing {

namespace {

// From the lobby with `passed` levels of hotel 1 behind the player, plays the next one and wins
// it; returns the coins and hearts the save held on leaving the lobby.
struct Before {
    int coins = 0;
    int hearts = 0;
};

class LobbyLoop : public LobbyLoopTest {
protected:
    // With `overnight` the level is played across midnight, so that the arrival has a daily
    // reward to offer.
    Before WinNextFromLobby(int passed, int hearts, bool overnight = false) {
        HavePassed(1, passed);
        save().heart = hearts;
        ClaimedTodaysDailyReward();
        TapSplashPlay("Menu");
        ArriveInLobby();
        Before before{Coins(), Hearts()};
        PlayFromLobby();
        if (overnight) {
            engine::ManualTimeSource& clock = *eng().manualClock();
            clock.SetUtc(
                engine::DateTime(clock.UtcNow().micros() + engine::SecondsToMicros(86400)));
        }
        PlayRunningLevelAs(BotPolicyKind::Planner, true);
        LeaveResultToLobby(true);
        return before;
    }
};

TEST_F(LobbyLoop, TheFifthWinPaysItsCoinsOnceShowsFiveOfTenAndOpensTheSmallBox) {
    // With four passed, Play loads the level at once and spends no heart, so none comes back.
    const Before before = WinNextFromLobby(4, 3);
    const int paid = levels().totalCoinGain;
    ASSERT_GT(paid, 0);
    EXPECT_EQ(Coins(), before.coins + paid);
    EXPECT_EQ(Hearts(), 3);
    EXPECT_TRUE(levels().IsCompleted(1, 5));
    // Paid at once, shown when the coins land on the counter.
    const CurrencyState* bar = CurrencyState::Instance(eng());
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->coinCount.get(), nullptr);
    EXPECT_EQ(bar->coinCount->text, std::to_string(before.coins));
    EXPECT_EQ(FindComponent<RewardPanel>(), nullptr) << "the box waits for the animations";
    StepUntil([&] { return FindComponent<RewardPanel>() != nullptr; }, kFps * 4);
    EXPECT_EQ(bar->coinCount->text, std::to_string(before.coins + paid));
    EXPECT_EQ(ProgressText(), "5/10");
    const RewardPanel* panel = FindComponent<RewardPanel>();
    ASSERT_NE(panel, nullptr);
    const Pack& box = panel->pack();
    EXPECT_EQ(box.id, "progress_box");
    const bool smallBox = box.unlimitedHeartTime == 600 || (box.coin >= 300 && box.coin <= 499) ||
                          (box.gem >= 4 && box.gem <= 5);
    EXPECT_TRUE(smallBox);
    // A second look at the lobby pays nothing more.
    RealSeconds(3);
    EXPECT_EQ(Coins(), before.coins + paid);
}

TEST_F(LobbyLoop, TheTenthWinReturnsTheSpentHeartShowsZeroOfTenAndOpensTheBigBox) {
    const Before before = WinNextFromLobby(9, 3);
    const int paid = levels().totalCoinGain;
    EXPECT_EQ(Coins(), before.coins + paid);
    // The panel's Play spent one; the win gave it back.
    EXPECT_EQ(Hearts(), 3);
    StepUntil([&] { return FindComponent<RewardPanel>() != nullptr; }, kFps * 4);
    EXPECT_EQ(ProgressText(), "0/10");
    const RewardPanel* panel = FindComponent<RewardPanel>();
    ASSERT_NE(panel, nullptr);
    const Pack& box = panel->pack();
    const bool bigBox = box.unlimitedHeartTime == 900 || (box.coin >= 1000 && box.coin <= 1199) ||
                        (box.gem >= 10 && box.gem <= 11) || box.items.size() == 1;
    EXPECT_TRUE(bigBox);
}

TEST_F(LobbyLoop, ALossPaysNothingAndKeepsTheSpentHeart) {
    HavePassed(1, 9);
    save().heart = 3;
    TapSplashPlay("Menu");
    ArriveInLobby();
    const int coins = Coins();
    PlayFromLobby();
    EXPECT_EQ(Hearts(), 2);
    PlayRunningLevelAs(BotPolicyKind::Idle, false);
    LeaveResultToLobby(false);
    RealSeconds(4);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Hearts(), 2);
    EXPECT_FALSE(levels().IsCompleted(1, 10));
    EXPECT_EQ(FindComponent<RewardPanel>(), nullptr);
    EXPECT_EQ(ProgressText(), "9/10");
}

TEST_F(LobbyLoop, TheLastRequiredLevelOpensTheNextHotelMovesTheLobbyThereAndOffersItsFirstLevel) {
    const int requirement = HotelDataController::Instance(eng())->GetHotelDataById(1)->requirement;
    // The player has been shown the first upgrade of the next hotel too.
    if (const auto first = HotelDataController::Instance(eng())->GetUpgradeProgress(2, 1)) {
        save().tutorialsData.push_back(first->first + first->second);
    }
    // A player this far has upgraded the hotel's rooms and machines (the planner needs them on
    // the last required level).
    const HotelData* first = HotelDataController::Instance(eng())->GetHotelDataById(1);
    for (const RoomData& item : first->rooms) {
        data().SetItemLevel(item.id, item.MaxLevel());
    }
    for (const MachineData& item : first->machines) {
        data().SetItemLevel(item.id, item.MaxLevel());
    }
    for (const IngredientData& item : first->ingredients) {
        data().SetItemLevel(item.id, item.MaxLevel());
    }
    const Before before = WinNextFromLobby(requirement - 1, 3, true);
    EXPECT_EQ(Coins(), before.coins + levels().totalCoinGain);
    ASSERT_TRUE(levels().currentLevel);
    EXPECT_EQ(levels().currentLevel->chapter, 2);
    EXPECT_EQ(levels().currentLevel->id, 1);
    // The box comes first; the new-hotel screen waits behind it, the move behind that.
    StepUntil([&] { return FindComponent<RewardPanel>() != nullptr; }, kFps * 4);
    RealSeconds(2);
    EXPECT_NE(SubState(), "NewHotelState");
    EXPECT_EQ(levels().worldIndex, 1);
    StepUntil([&] { return FindNamed("ClaimButton") != nullptr; }, kFps * 5);
    ASSERT_EQ(TapOn("ClaimButton"), engine::TapOutcome::Ui);
    StepUntil([&] { return SubState() == "NewHotelState"; }, kFps * 5);
    NewHotelState* screen = FindComponent<NewHotelState>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->shownHotel(), 2);
    RealSeconds(2);
    EXPECT_EQ(levels().worldIndex, 1) << "the move waits for the new-hotel screen";
    ASSERT_EQ(TapOn("NextButton"), engine::TapOutcome::Ui);
    StepUntil([&] { return levels().worldIndex == 2 && !lobby().fogBusy(); }, kFps * 6);
    StepUntil([&] { return !lobby().arrivalRunning(); }, kFps * 3);
    RealSeconds(2);
    EXPECT_EQ(SubState(), "EmptyState");
    // The restarted sequence after the move queued no second daily reward.
    EXPECT_EQ(CountComponents<DailyRewardController>(), 1);
    for (int claims = 0; claims < 6 && FindNamed("ClaimButton"); ++claims) {
        TapOn("ClaimButton");
        RealSeconds(1.5);
    }
    EXPECT_EQ(CountComponents<DailyRewardController>(), 0);
    // Play offers the new hotel's first level.
    ASSERT_EQ(TapOn("PlayButton"), engine::TapOutcome::Ui);
    Frames(2);
    ASSERT_EQ(SubState(), "PlayPanelState");
    const PlayPanelState* panel = FindComponent<PlayPanelState>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->shownLevel(), nullptr);
    EXPECT_EQ(panel->shownLevel()->chapter, 2);
    EXPECT_EQ(panel->shownLevel()->id, 1);
}

TEST_F(LobbyLoop, AKillRightAfterTheSettleKeepsTheCoinsAndTheCompletion) {
    HavePassed(1, 5);
    save().heart = 3;
    TapSplashPlay("Menu");
    ArriveInLobby();
    PlayFromLobby();
    PlayRunningLevelAs(BotPolicyKind::Planner, true);
    StepUntil([&] { return FindNamed("WinContinueButton") != nullptr; }, kFps * 5);
    RealSeconds(4);
    ASSERT_EQ(TapOn("WinContinueButton"), engine::TapOutcome::Ui);
    // The frame after the lobby's settle step: what is on disk then is all a kill leaves.
    StepUntil([&] { return ActiveScene() == "Menu" && !levels().latestPassLevel; });
    Frames(1);
    // The play button names the level just won until its number pops to the next one.
    ASSERT_TRUE(lobby().levelText);
    EXPECT_EQ(lobby().levelText->text, "Level 6");
    const int coins = Coins();
    const int hearts = Hearts();
    ASSERT_TRUE(levels().IsCompleted(1, 6));
    eng().fileWriter().WaitIdle();
    TempDir killed;
    std::filesystem::copy(dir_.path(), killed.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    RealSeconds(0.7);
    EXPECT_EQ(lobby().levelText->text, "Level 6");
    RealSeconds(0.8);
    EXPECT_EQ(lobby().levelText->text, "Level 7");
    // The old process's own goodbye must not reach the folder the new one reads.
    game_.reset();
    std::filesystem::remove_all(dir_.path());
    std::filesystem::copy(killed.path(), dir_.path(), std::filesystem::copy_options::recursive);
    game_ = std::make_unique<Game>(TestOptions(dir_.path()));
    BootToSplash();
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Hearts(), hearts);
    EXPECT_TRUE(levels().IsCompleted(1, 6));
    // Nothing is paid again on the next arrival.
    TapSplashPlay("Menu");
    ArriveInLobby();
    RealSeconds(4);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Hearts(), hearts);
}

}  // namespace
}  // namespace velmora::testing
