/*
 * Plays whole levels against a fake advert service and checks when an interstitial comes over the
 * win, lose, pause and quit screens, and that the way to the menu is held until that advert ends.
 * The fixture hands the fake to the game services and keeps a pointer to it. AllowInterstitials
 * then sets the thresholds, Win or Lose plays a level to its result screen, and the tests tap
 * buttons and end the advert with Finish. The last two tests cover the free second chance and its
 * pop-up. A test that plays two levels calls EndLevelAndScreens between them.
 */
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ads/interstitial_policy.hpp"
#include "common/fake_ad_service.hpp"
#include "engine/input/input_router.hpp"
#include "engine/ui/rect_transform.hpp"
#include "level/game_controller_test.hpp"
#include "screens/level/level_result_screens.hpp"
#include "screens/level/second_chance_state.hpp"
#include "screens/level/second_chance_tutorial.hpp"

namespace velmora::testing {
namespace {

using Phase = GameController::Phase;

// The prefixes end in a slash so that a child's name can follow. They are plain character
// pointers, so one side must be made a std::string before a literal can be added.
constexpr const char* kWin = "MainStateMachine/WinState/Window/";
constexpr const char* kLose = "MainStateMachine/LoseState/Window/";
constexpr const char* kOffer = "SubStateMachine/SecondChanceState/";

// The level's real screens with an advert network that holds each advert until the test ends it.
class LevelAdvertsTest : public LevelLoopTest {
protected:
    LevelAdvertsTest() {
        // SetAds takes ownership of the fake and returns it as the service interface. The cast
        // gets the fake's own switches back, and ads_ only borrows the object.
        ads_ = &static_cast<FakeAdService&>(
            eng().system<GameServices>().SetAds(std::make_unique<FakeAdService>(eng())));
        ads_->holdResult = true;
        ads_->rewardedReady = false;  // no advert offers on the screens unless a test wants one
    }
    // Interstitials from the first level on, after `wins` wins, `fails` losses, `pauses` pauses
    // and `giveUps` give-ups pass.
    void AllowInterstitials(int wins, int fails, int pauses = 5, int giveUps = 1) {
        // Each entry gets the same thresholds, so the outcome does not depend on which entry
        // applies to the player.
        for (AdsFullCondition& entry :
             PlayerClassifyController::Instance(eng())->playerClassifyData.adsFullConditions) {
            // Resetting the entry first clears whatever the loaded data held in the fields not set
            // below.
            entry = AdsFullCondition{};
            entry.chapter = 1;
            entry.level = 1;
            entry.winThreshold = wins;
            entry.failThreshold = fails;
            entry.pauseThreshold = pauses;
            entry.giveUpThreshold = giveUps;
        }
    }
    bool Loading() { return SceneController::Instance(eng())->isChanging(); }
    // A two-second level with an objective of 0 is won as soon as its time runs out, without
    // serving anyone.
    void Win() {
        StartLevelWithScreens(MakeLevel(2, 0, {}));
        Play();
        StepUntil([&] { return MainState() == "WinState"; }, kFramesPerSecond * 10);
    }
    // Refuses the offer (the free first one already given) and steps to the lose screen.
    void Lose() {
        // The mark is added only when absent, because a test may lose twice on the same save.
        // Without it the first offer would be the free one with its pop-up.
        if (std::find(save().tutorialsData.begin(), save().tutorialsData.end(),
                      SecondChanceState::kFreeGivenMark) == save().tutorialsData.end()) {
            save().tutorialsData.push_back(SecondChanceState::kFreeGivenMark);
        }
        // One second is far too short for an objective of 1000, so the level runs into the second
        // chance offer.
        StartLevelWithScreens(MakeLevel(1, 1000, {}));
        Play();
        StepUntil([&] { return loop_->phase() == Phase::AwaitingSecondChance; },
                  kFramesPerSecond * 10);
        // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
        // void return type.
        ASSERT_EQ(TapAt(std::string(kOffer) + "Window/SecondChanceCloseButton"),
                  engine::TapOutcome::Ui);
        StepUntil([&] { return MainState() == "LoseState"; }, kFramesPerSecond * 10);
    }
    void EndLevelAndScreens() {
        eng().Destroy(screens_.canvas.get());
        EndLevel();
    }

    FakeAdService* ads_ = nullptr;
};

// With a win threshold of 1 the first win raises the count from 0 to 1 and shows nothing. The
// second finds the threshold reached and shows the advert.
TEST_F(LevelAdvertsTest, AWinPastItsMarkShowsAnInterstitialAndTheMenuWaitsForIt) {
    AllowInterstitials(1, 5);
    // The first win only counts.
    Win();
    RealSeconds(1);
    EXPECT_TRUE(ads_->interstitialShows.empty());
    EXPECT_EQ(eng().system<InterstitialPolicy>().count(InterstitialMoment::Win), 1);
    EndLevelAndScreens();

    // The second: a quarter second after the screen opens the advert comes.
    Win();
    RealSeconds(0.2);
    EXPECT_TRUE(ads_->interstitialShows.empty());
    RealSeconds(0.1);
    ASSERT_EQ(ads_->interstitialShows, std::vector<std::string>{"interstitialWin"});
    EXPECT_TRUE(ads_->isShowing());
    ASSERT_EQ(TapAt(std::string(kWin) + "WinContinueButton"), engine::TapOutcome::Ui);
    // Without an advert the menu starts loading within a quarter second of this tap, so two
    // seconds without loading show that the held advert is what blocks it.
    RealSeconds(2);
    EXPECT_FALSE(Loading());
    ads_->Finish(AdResult::Closed);
    Frames(3);
    EXPECT_TRUE(Loading());
    EXPECT_EQ(ads_->interstitialShows.size(), 1u);
}

// The same counting for losses, with a fail threshold of 1. Here the advert is already recorded
// when the lose screen is reached, with no delay to step through as on the win screen.
TEST_F(LevelAdvertsTest, ALossPastItsMarkShowsAnInterstitialAndRetryWaitsForIt) {
    AllowInterstitials(3, 1);
    Lose();
    EXPECT_TRUE(ads_->interstitialShows.empty());
    EXPECT_EQ(eng().system<InterstitialPolicy>().count(InterstitialMoment::Fail), 1);
    EndLevelAndScreens();

    Lose();
    ASSERT_EQ(ads_->interstitialShows, std::vector<std::string>{"interstitialFail"});
    ASSERT_EQ(TapAt(std::string(kLose) + "LoseRetryButton"), engine::TapOutcome::Ui);
    RealSeconds(1);
    EXPECT_FALSE(Loading());
    // The lost level's coin gain is written when the screen really leaves, so it must not be there
    // while the advert still holds the retry back.
    EXPECT_NE(LevelDataController::Instance(eng())->totalCoinGain, LoseState::kLostCoinGain);
    ads_->Finish(AdResult::Closed);
    Frames(3);
    EXPECT_TRUE(Loading());
    EXPECT_EQ(LevelDataController::Instance(eng())->totalCoinGain, LoseState::kLostCoinGain);
}

// A pause threshold of 1 lets the first pause pass, while a give-up threshold of 0 makes the very
// first give-up show an advert.
TEST_F(LevelAdvertsTest, APauseAndAGiveUpPastTheirMarksShowOneEachAndTheMenuWaits) {
    AllowInterstitials(3, 5, 1, 0);
    StartLevelWithScreens(MakeLevel(60, 1000, {}));
    Play();
    StepUntil([&] { return loop_->phase() == Phase::Playing; }, kFramesPerSecond * 5);
    Frames(kFramesPerSecond);
    const auto pause = [this] {
        ASSERT_EQ(TapAt("MainStateMachine/PlayState/PauseButton"), engine::TapOutcome::Ui);
        Frames(1);
        ASSERT_EQ(MainState(), "PauseState");
    };
    const auto resume = [this] {
        ASSERT_EQ(TapAt("MainStateMachine/PauseState/Window/PauseContinueButton"),
                  engine::TapOutcome::Ui);
        StepUntil([&] { return MainState() == "PlayState"; }, kFramesPerSecond);
        Frames(kFramesPerSecond);  // play runs on: the cooldown is counted in game time
    };
    // The first pause only counts; the second shows one over the pause screen.
    pause();
    EXPECT_TRUE(ads_->interstitialShows.empty());
    resume();
    pause();
    ASSERT_EQ(ads_->interstitialShows, std::vector<std::string>{"interstitialPause"});
    // The fake holds the advert until told otherwise, so it has to be ended before the pause
    // screen is used again.
    ads_->Finish(AdResult::Closed);
    Frames(2);
    resume();

    // A give-up: the quit's advert comes at once and the menu waits for it.
    pause();
    ASSERT_EQ(TapAt("MainStateMachine/PauseState/Window/PauseQuitButton"), engine::TapOutcome::Ui);
    StepUntil([&] { return MainState() == "QuitState"; }, kFramesPerSecond);
    Frames(30);
    ASSERT_EQ(TapAt("MainStateMachine/QuitState/Window/QuitConfirmButton"), engine::TapOutcome::Ui);
    // The whole list is compared, which also proves that the third pause, made just to reach the
    // quit button, added no advert of its own.
    ASSERT_EQ(ads_->interstitialShows,
              (std::vector<std::string>{"interstitialPause", "interstitialGiveUp"}));
    RealSeconds(2);
    EXPECT_FALSE(Loading());
    ads_->Finish(AdResult::Closed);
    Frames(3);
    EXPECT_TRUE(Loading());
}

TEST_F(LevelAdvertsTest, NoInterstitialComesOverTheWinScreensOwnAdvert) {
    AllowInterstitials(0, 5);  // every win would show one
    // The doubling button needs a rewarded advert to be ready, which the fixture turns off by
    // default.
    ads_->rewardedReady = true;
    Win();
    // The doubling advert, taken before the interstitial's turn.
    ASSERT_EQ(TapAt(std::string(kWin) + "X2RewardButton"), engine::TapOutcome::Ui);
    ASSERT_EQ(ads_->rewardedShows.size(), 1u);
    // One second is well past the quarter second after which the win interstitial would come. Its
    // turn is dropped, and the count below stays 0 because a dropped turn is not counted as a win
    // either.
    RealSeconds(1);
    EXPECT_TRUE(ads_->interstitialShows.empty());
    EXPECT_EQ(eng().system<InterstitialPolicy>().count(InterstitialMoment::Win), 0);
    ads_->Finish(AdResult::Rewarded);
    RealSeconds(1);
    EXPECT_TRUE(ads_->interstitialShows.empty());
    ASSERT_EQ(TapAt(std::string(kWin) + "WinContinueButton"), engine::TapOutcome::Ui);
    // With no advert left to wait for, the menu loads after the normal short delay.
    RealSeconds(0.25);
    EXPECT_TRUE(Loading());
}

// The first offer is taken through the pop-up's button and must leave the 100 gems alone. The
// second is bought from the offer's own window and must charge for it.
TEST_F(LevelAdvertsTest, TheFreeFirstSecondChanceComesWithItsPopUpOnce) {
    save().gem = 100;
    GameController& loop = StartLevelWithScreens(MakeLevel(1, 1000, {}));
    Play();
    StepUntil([&] { return loop.phase() == Phase::AwaitingSecondChance; }, kFramesPerSecond * 10);
    engine::GameObject* popUp = At(std::string(kOffer) + SecondChanceTutorial::kObjectName);
    ASSERT_NE(popUp, nullptr);
    ASSERT_TRUE(popUp->activeInHierarchy());
    Frames(30);  // the offer has grown in; the pop-up's button lies on the offer's buy button
    const engine::Rect own =
        At(std::string(kOffer) + SecondChanceTutorial::kObjectName + "/ContinueButton")
            ->GetComponent<engine::RectTransform>()
            ->ScreenRect();
    const engine::Rect buy = At(std::string(kOffer) + "Window/BuyButton")
                                 ->GetComponent<engine::RectTransform>()
                                 ->ScreenRect();
    // Half a pixel of tolerance absorbs rounding in the layout, and the matching place and width
    // make the pop-up's button cover the buy button.
    EXPECT_NEAR(own.x, buy.x, 0.5);
    EXPECT_NEAR(own.y, buy.y, 0.5);
    EXPECT_NEAR(own.width, buy.width, 0.5);
    const int guests = loop.TotalCustomers();
    ASSERT_EQ(TapAt(std::string(kOffer) + SecondChanceTutorial::kObjectName + "/ContinueButton"),
              engine::TapOutcome::Ui);
    EXPECT_EQ(loop.TotalCustomers(), guests + SecondChanceState::kGemGuests);
    EXPECT_EQ(save().gem, 100);
    Frames(1);
    EXPECT_EQ(At(std::string(kOffer) + SecondChanceTutorial::kObjectName), nullptr);

    // The next offer has no pop-up and costs gems.
    StepUntilPlayEnds();
    StepUntil([&] { return loop.phase() == Phase::AwaitingSecondChance; }, kFramesPerSecond * 10);
    EXPECT_EQ(At(std::string(kOffer) + SecondChanceTutorial::kObjectName), nullptr);
    ASSERT_EQ(TapAt(std::string(kOffer) + "Window/BuyButton"), engine::TapOutcome::Ui);
    EXPECT_EQ(save().gem, 100 - SecondChanceState::kLimitPrice);
}

// Lose is not used here, because it would add the free mark first and the pop-up would not appear.
TEST_F(LevelAdvertsTest, RefusingTheFreeSecondChanceTakesItsPopUpAlong) {
    StartLevelWithScreens(MakeLevel(1, 1000, {}));
    Play();
    StepUntil([&] { return loop_->phase() == Phase::AwaitingSecondChance; }, kFramesPerSecond * 10);
    ASSERT_NE(At(std::string(kOffer) + SecondChanceTutorial::kObjectName), nullptr);
    ASSERT_EQ(TapAt(std::string(kOffer) + "Window/SecondChanceCloseButton"),
              engine::TapOutcome::Ui);
    StepUntil([&] { return MainState() == "LoseState"; }, kFramesPerSecond * 10);
    EXPECT_EQ(At(std::string(kOffer) + SecondChanceTutorial::kObjectName), nullptr);
    // The mark is in the save although the offer was refused, so refusing does not keep the free
    // chance for later.
    EXPECT_NE(std::find(save().tutorialsData.begin(), save().tutorialsData.end(),
                        SecondChanceState::kFreeGivenMark),
              save().tutorialsData.end());
}

}  // namespace
}  // namespace velmora::testing
