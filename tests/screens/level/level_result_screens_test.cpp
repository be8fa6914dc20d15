/*
 * Plays levels to their end and checks the screens that follow: the stop panel, the second chance
 * offer in its plain and advert forms, the win tally and the lose screen. A scripted advert
 * service stands in for the network, and the tests decide through ready and Finish whether an
 * advert exists and how it ends. Most tests start a level with its screens, force a reason to
 * stop, call Offer or step to a result state, then tap and compare the loop, the save and the
 * labels. The save and the advert service outlive a level, so tests that loop over cases reset
 * what they depend on.
 */
#include "screens/level/level_result_screens.hpp"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "common/scripted_ads.hpp"

#include "engine/input/input_router.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "level/game_controller_test.hpp"
#include "online/i_ad_service.hpp"
#include "screens/level/second_chance_state.hpp"
#include "screens/level/violate_panel_state.hpp"

namespace velmora::testing {
namespace {

using Phase = GameController::Phase;

class LevelResultScreensTest : public LevelLoopTest {
protected:
    // The game services own the scripted adverts and ads_ only points at them. With ready off, the
    // plain offer is what a test gets unless it asks for adverts.
    LevelResultScreensTest() {
        ads_ = &static_cast<ScriptedAds&>(
            eng().system<GameServices>().SetAds(std::make_unique<ScriptedAds>()));
        ads_->ready = false;
    }

    // A missing object or label gives a text naming the path, so a failed comparison tells which
    // path was wrong instead of crashing on a null pointer.
    std::string TextAt(const std::string& path) const {
        engine::GameObject* object = At(path);
        const engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<no text at " + path + ">";
    }
    // False for a missing object as well as for a hidden one, so a check that something is not
    // shown accepts both.
    bool Shown(const std::string& path) const {
        engine::GameObject* object = At(path);
        return object && object->activeInHierarchy();
    }
    // Call this before the offer opens, since the offer decides then whether it is free. It adds
    // the mark without looking for an earlier one.
    void GiveFreeSecondChanceAlready() {
        save().tutorialsData.push_back(SecondChanceState::kFreeGivenMark);
    }
    // Steps through the stop panel to the offer (play may still have to end first).
    SecondChanceState& Offer() {
        StepUntil([this] { return loop_->phase() == Phase::AwaitingSecondChance; },
                  kFramesPerSecond * 10);
        // The component is taken from whichever sub state is current, so a test that cares which
        // form of the offer came up checks SubState as well.
        return *screens_.subStateMachine->currentState()->GetComponent<SecondChanceState>();
    }

    // Ends the level and removes its screens, so that the next level's are the only ones.
    void EndLevelAndScreens() {
        eng().Destroy(screens_.canvas.get());
        EndLevel();
    }
    // Loses a level by refusing the offer, then leaves the lose screen with `button`.
    void LoseAndLeave(const std::string& button);

    ScriptedAds* ads_ = nullptr;
};

// The same offer has two windows. The advert one is used when a rewarded advert is ready, the
// plain one otherwise.
constexpr const char* kPlain = "SubStateMachine/SecondChanceState/Window/";
constexpr const char* kAds = "SubStateMachine/AdsSecondChanceState/Window/";
constexpr const char* kWin = "MainStateMachine/WinState/Window/";
constexpr const char* kLose = "MainStateMachine/LoseState/Window/";

// Each case ends the level in a different way and expects its own reason number, which also
// selects the text and the picture.
TEST_F(LevelResultScreensTest, StopPanelShowsTheReasonWithItsPicture) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> conditions;
        std::function<void(GameController&, CustomerFactory&)> stop;
        // Also the index into kReasonSprites, so the numbers and the order of that array belong
        // together.
        int reason;
        const char* text;
    };
    // In the first case condition 2 is the broken one although condition 0 is listed before it, so
    // the panel must report the condition that failed and not just the first.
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
             // Marking all guests as completed ends play before the three seconds are over, so the
             // reason is 4 and not the time's 3.
             f.totalCompletedCustomer = l.TotalCustomers();
         },
         4,
         "All guests are gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameController& loop = StartLevelWithScreens(MakeLevel(3, 1000, c.conditions));
        Play();
        // The spawner starts counting with the level's start.
        StepUntil([&] { return loop.phase() == Phase::Playing; }, kFramesPerSecond * 5);
        c.stop(loop, *factory_);
        StepUntil([&] { return SubState() == "ViolateState"; }, kFramesPerSecond * 10);
        const auto* panel =
            screens_.subStateMachine->currentState()->GetComponent<ViolatePanelState>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->reason(), c.reason);
        EXPECT_EQ(TextAt("SubStateMachine/ViolateState/Window/Reason"), c.text);
        EXPECT_EQ(
            At("SubStateMachine/ViolateState/Window/Icon")->GetComponent<engine::Image>()->sprite,
            ViolatePanelState::kReasonSprites[static_cast<std::size_t>(c.reason)]);
        EndLevelAndScreens();
    }
    EXPECT_EQ(ViolatePanelState::ReasonKey(1), "violate_panel_1");
}

// Three offers in one level: the first is free, the second costs 50 of the 70 gems, and the third
// cannot be paid with the 20 left. Each one taken adds 3 guests and 60 seconds, so the total time
// goes from 1 to 61 to 121.
TEST_F(LevelResultScreensTest, FirstSecondChanceIsFreeTheNextCostsGemsAndEachRaisesTheTotals) {
    GameController& loop = StartLevelWithScreens(MakeLevel(1, 1000, {}));
    save().gem = 70;
    Play();
    SecondChanceState& offer = Offer();
    EXPECT_EQ(SubState(), "SecondChanceState");
    EXPECT_EQ(TextAt(std::string(kPlain) + "Description"), "+3 Guests, +60 Seconds");
    EXPECT_TRUE(Shown(std::string(kPlain) + "BuyButton/Price/Free"));
    EXPECT_FALSE(Shown(std::string(kPlain) + "BuyButton/Price/Cost"));
    EXPECT_EQ(offer.price(), 0);
    // The mark is saved as soon as the free offer opens, before anything is pressed.
    EXPECT_NE(std::find(save().tutorialsData.begin(), save().tutorialsData.end(),
                        SecondChanceState::kFreeGivenMark),
              save().tutorialsData.end());
    const int guests = loop.TotalCustomers();
    EXPECT_EQ(loop.TotalTime(), 1);
    // Two presses in one frame buy once.
    ASSERT_EQ(TapAt(std::string(kPlain) + "BuyButton"), engine::TapOutcome::Ui);
    // The outcome of the second press does not matter, only that the guests rise by 3 and not by
    // 6.
    TapAt(std::string(kPlain) + "BuyButton");
    EXPECT_EQ(loop.TotalCustomers(), guests + 3);
    EXPECT_EQ(loop.TotalTime(), 61);
    EXPECT_EQ(save().gem, 70);
    // The panel closes over a quarter second of real time; play resumes meanwhile.
    RealSeconds(0.2);
    EXPECT_EQ(SubState(), "SecondChanceState");
    RealSeconds(0.1);
    EXPECT_EQ(SubState(), "EmptyState");
    EXPECT_EQ(loop.phase(), Phase::Playing);

    // The next time is up: 50 gems, shown as the price.
    StepUntilPlayEnds();
    SecondChanceState& again = Offer();
    EXPECT_FALSE(again.shouldFreeSecondChance());
    EXPECT_EQ(TextAt(std::string(kPlain) + "BuyButton/Price/Cost"), "50");
    EXPECT_FALSE(Shown(std::string(kPlain) + "BuyButton/Price/Free"));
    // The price is taken once, 70 - 50 = 20, and the guests now stand 6 above the start.
    ASSERT_EQ(TapAt(std::string(kPlain) + "BuyButton"), engine::TapOutcome::Ui);
    EXPECT_EQ(save().gem, 20);
    EXPECT_EQ(loop.TotalCustomers(), guests + 6);
    EXPECT_EQ(loop.TotalTime(), 121);
    Frames(2);

    // Too few gems for a third: nothing is taken and the offer stays.
    StepUntilPlayEnds();
    Offer();
    // The tap still counts as a UI tap, because the outcome tells only that the button received
    // it, not that the purchase went through.
    ASSERT_EQ(TapAt(std::string(kPlain) + "BuyButton"), engine::TapOutcome::Ui);
    RealSeconds(1);
    EXPECT_EQ(save().gem, 20);
    EXPECT_EQ(loop.TotalTime(), 121);
    EXPECT_EQ(SubState(), "SecondChanceState");
    // The loop keeps waiting for an answer, so the player can still refuse or find another way to
    // pay.
    EXPECT_TRUE(loop.waitForSecondChance);
}

// The gem counter that comes up with an offer that costs gems sits clear of the offer's window,
// so the price and the player's gems are both readable.
TEST_F(LevelResultScreensTest, TheGemCounterShownWithAnOfferStaysClearOfItsWindow) {
    StartLevelWithScreens(MakeLevel(1, 1000, {}));
    save().gem = 70;
    Play();
    Offer();
    ASSERT_EQ(SubState(), "SecondChanceState");
    engine::GameObject* gems = At("CurrencyBar/GemPanel");
    engine::GameObject* window = At("SubStateMachine/SecondChanceState/Window");
    ASSERT_TRUE(gems && window);
    ASSERT_TRUE(gems->activeInHierarchy()) << "the offer brings the gem counter up";
    const engine::Rect g = gems->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Rect w = window->GetComponent<engine::RectTransform>()->ScreenRect();
    // Being clear on one axis is enough, and touching edges count as apart.
    const bool apart = g.xMax() <= w.x || w.xMax() <= g.x || g.yMax() <= w.y || w.yMax() <= g.y;
    EXPECT_TRUE(apart) << "gems " << g.x << "," << g.y << " " << g.width << "x" << g.height
                       << ", window " << w.x << "," << w.y << " " << w.width << "x" << w.height;
}

// A broken condition has its own price and goods: 30 gems, two boosts and a cleared counter
// instead of more guests and time.
TEST_F(LevelResultScreensTest, ABrokenConditionBoughtWithGemsClearsTheCountersAndPlayGoesOn) {
    GameController& loop = StartLevelWithScreens(MakeLevel(60, 1000, {2}));
    // Without the mark this would be the free first offer, and the price below would be 0.
    GiveFreeSecondChanceAlready();
    save().gem = 30;
    Play();
    // Condition 2 allows no unserved guest, so a single one stops play.
    loop.AddNoServeCount(1);
    SecondChanceState& offer = Offer();
    EXPECT_EQ(offer.price(), 30);
    EXPECT_EQ(TextAt(std::string(kPlain) + "Description"),
              "Continue\n+1 Yummy Candy, +1 Magic Hat");
    EXPECT_TRUE(Shown(std::string(kPlain) + "Items/Boosts"));
    EXPECT_FALSE(Shown(std::string(kPlain) + "Items/MoreGuests"));
    const double totalTime = loop.TotalTime();
    ASSERT_EQ(TapAt(std::string(kPlain) + "BuyButton"), engine::TapOutcome::Ui);
    // The balance equals the price, so this also shows that having exactly enough gems is
    // accepted.
    EXPECT_EQ(save().gem, 0);
    // The counter has to go back to 0, since a count left at 1 would still break the condition
    // when play resumes.
    EXPECT_EQ(loop.noServeCount, 0);
    EXPECT_EQ(loop.TotalTime(), totalTime);
    Frames(2);
    EXPECT_EQ(loop.phase(), Phase::Playing);
    // A freeze still held here would leave the resumed level standing still.
    EXPECT_FALSE(loop.holdsFreeze());
}

// Both kinds of offer are tried with an advert closed early, one that fails and one watched to the
// end. Only the last may change the level.
TEST_F(LevelResultScreensTest, AnAdvertPaysOnlyWhenWatchedAndAFailedOrClosedOneLeavesTheOffer) {
    struct Case {
        const char* name;
        int limit;
        std::vector<std::int32_t> conditions;
        const char* adsText;
    };
    const Case cases[] = {{"limit", 1, {}, "+1 Guest, +20 Seconds"},
                          {"condition", 60, {1}, "Continue"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameController& loop = StartLevelWithScreens(MakeLevel(c.limit, 1000, c.conditions));
        // The save carries over from case to case, so the mark is needed only the first time
        // round.
        if (save().tutorialsData.empty()) {
            GiveFreeSecondChanceAlready();
        }
        // With no gems the advert is the only way to pay in this test.
        save().gem = 0;
        ads_->ready = true;
        // The service is shared by both cases, so its counter starts again to make the total of 3
        // below hold for each.
        ads_->shown = 0;
        Play();
        // Setting the count directly breaks condition 1. The case without conditions stops on its
        // one-second limit instead.
        loop.throwCount = c.conditions.empty() ? 0 : 1;
        Offer();
        ASSERT_EQ(SubState(), "AdsSecondChanceState");
        EXPECT_EQ(TextAt(std::string(kAds) + "AdsDescription"), c.adsText);
        const int guests = loop.TotalCustomers();
        const double seconds = loop.TotalTime();
        for (const AdResult nothing : {AdResult::Closed, AdResult::Failed}) {
            ASSERT_EQ(TapAt(std::string(kAds) + "VideoButton"), engine::TapOutcome::Ui);
            Frames(1);
            ads_->Finish(nothing);
            // A full second gives a wrongly granted reward time to arrive before the checks that
            // nothing changed.
            RealSeconds(1);
            EXPECT_TRUE(loop.waitForSecondChance);
            EXPECT_EQ(loop.TotalCustomers(), guests);
            // The button must work again after each failure, or the next round could not tap it.
            EXPECT_TRUE(At(std::string(kAds) + "VideoButton")
                            ->GetComponent<engine::Button>()
                            ->IsInteractableNow());
        }
        ASSERT_EQ(TapAt(std::string(kAds) + "VideoButton"), engine::TapOutcome::Ui);
        // The close button is refused while the advert shows.
        TapAt(std::string(kAds) + "AdsSecondChanceCloseButton");
        Frames(1);
        ads_->Finish(AdResult::Rewarded);
        Frames(1);
        EXPECT_TRUE(loop.waitForSecondChance);  // the reward lands a tenth of a second later
        RealSeconds(0.1);
        EXPECT_FALSE(loop.waitForSecondChance);
        // One closed, one failed and one rewarded advert make three. The refused close tap did not
        // start or end any.
        EXPECT_EQ(ads_->shown, 3);
        // A watched advert pays less than gems: one guest and 20 seconds for a limit, and for a
        // condition just the cleared counter with the time left as it was.
        if (c.conditions.empty()) {
            EXPECT_EQ(loop.TotalCustomers(), guests + 1);
            EXPECT_EQ(loop.TotalTime(), seconds + 20);
        } else {
            EXPECT_EQ(loop.throwCount, 0);
            EXPECT_EQ(loop.TotalTime(), seconds);
        }
        RealSeconds(0.5);
        EXPECT_EQ(SubState(), "EmptyState");
        EXPECT_EQ(loop.phase(), Phase::Playing);
        EndLevelAndScreens();
    }
}

// Readiness counts twice: when the offer opens it picks the window, and while the advert window is
// open it decides whether the video button shows.
TEST_F(LevelResultScreensTest, WithNoAdvertReadyTheAdvertOfferHides) {
    GameController& loop = StartLevelWithScreens(MakeLevel(60, 1000, {1}));
    GiveFreeSecondChanceAlready();
    ads_->ready = false;
    Play();
    loop.throwCount = 1;
    Offer();
    EXPECT_EQ(SubState(), "SecondChanceState");
    EXPECT_FALSE(SecondChanceState::ShouldShowSecondChanceWithVideo(eng()));
    ASSERT_EQ(TapAt(std::string(kPlain) + "SecondChanceCloseButton"), engine::TapOutcome::Ui);
    EndLevelAndScreens();

    // The free mark is still in the save from the first half, so this level needs no second one.
    GameController& next = StartLevelWithScreens(MakeLevel(60, 1000, {1}));
    ads_->ready = true;
    Play();
    next.throwCount = 1;
    Offer();
    ASSERT_EQ(SubState(), "AdsSecondChanceState");
    EXPECT_TRUE(Shown(std::string(kAds) + "VideoButton"));
    // The advert is lost while the window is open. The video button goes within a frame, but the
    // player can still buy with gems.
    ads_->ready = false;
    Frames(1);
    EXPECT_FALSE(Shown(std::string(kAds) + "VideoButton"));
    EXPECT_TRUE(Shown(std::string(kAds) + "BuyButton"));
}

// The total is 120 coins, 3 likes at 2, 4 happy guests at 5, 5 served at 5 and two conditions at
// 50: 120 + 6 + 20 + 25 + 100 = 271.
TEST_F(LevelResultScreensTest, WinTallyCountsUpAndTheAdvertDoublesItOnce) {
    GameController& loop = StartLevelWithScreens(MakeLevel(2, 100, {1, 2}));
    const std::int32_t coins = save().coin;
    Play();
    // 120 coins pass the objective of 100, so the level is won when its two seconds are over.
    loop.AddCoinGain(120);
    loop.AddLikeGain(3);
    loop.AddHappyGain(4);
    loop.servedGain = 5;
    ads_->ready = true;
    StepUntil([&] { return MainState() == "WinState"; }, kFramesPerSecond * 10);
    LevelDataController& levels = *LevelDataController::Instance(eng());
    // Kept in the save at once; the coins wait for the lobby.
    EXPECT_TRUE(levels.IsCompleted(1, 1));
    EXPECT_EQ(save().coin, coins);
    EXPECT_EQ(levels.totalCoinGain, 271);
    EXPECT_EQ(levels.latestPassLevel, loop.currentLevel);
    // The tally starts at 0 on the screen although the full 271 is already stored.
    EXPECT_EQ(TextAt(std::string(kWin) + "TotalCoin"), "0");
    EXPECT_EQ(TextAt(std::string(kWin) + "LevelText"), "Level 1 Completed");
    EXPECT_TRUE(Shown(std::string(kWin) + "Conditions/Condition_1/Number"));
    // Condition 0 is not part of this level, so its number stays hidden.
    EXPECT_FALSE(Shown(std::string(kWin) + "Conditions/Condition_0/Number"));
    // The two waits bracket the end of the counting: not finished after 1.4 s, finished by 1.6 s.
    RealSeconds(1.4);
    EXPECT_NE(TextAt(std::string(kWin) + "TotalCoin"), "271");
    RealSeconds(0.2);
    EXPECT_EQ(TextAt(std::string(kWin) + "TotalCoin"), "271");
    EXPECT_EQ(TextAt(std::string(kWin) + "Likes/Gain"), "6");
    EXPECT_EQ(TextAt(std::string(kWin) + "Happy/Gain"), "20");
    EXPECT_EQ(TextAt(std::string(kWin) + "Served/Gain"), "25");
    EXPECT_EQ(TextAt(std::string(kWin) + "Conditions/Condition_2/Number"), "+50");

    ASSERT_TRUE(Shown(std::string(kWin) + "X2RewardButton"));
    ASSERT_EQ(TapAt(std::string(kWin) + "X2RewardButton"), engine::TapOutcome::Ui);
    Frames(1);
    // An advert closed early neither doubles the reward nor uses up the button, which is tapped
    // again right after.
    ads_->Finish(AdResult::Closed);
    Frames(1);
    EXPECT_EQ(levels.totalCoinGain, 271);
    ASSERT_EQ(TapAt(std::string(kWin) + "X2RewardButton"), engine::TapOutcome::Ui);
    Frames(1);
    ads_->Finish(AdResult::Rewarded);
    RealSeconds(0.1);
    Frames(1);
    // Twice 271. The button is gone from here on, so the doubling cannot be repeated.
    EXPECT_EQ(levels.totalCoinGain, 542);
    EXPECT_FALSE(Shown(std::string(kWin) + "X2RewardButton"));
    // The labels count up again to the doubled amounts, so the same wait is needed once more.
    RealSeconds(1.6);
    EXPECT_EQ(TextAt(std::string(kWin) + "TotalCoin"), "542");
    EXPECT_EQ(TextAt(std::string(kWin) + "Likes/Gain"), "12");
    EXPECT_EQ(TextAt(std::string(kWin) + "Conditions/Condition_1/Number"), "+100");
    EXPECT_EQ(save().coin, coins);
}

// The gains are written straight into the loop to reach the limits of the reward sum without
// playing.
TEST_F(LevelResultScreensTest, TheRewardIsCountedInSixtyFourBitsAndClampedToTheCoinCap) {
    GameController& loop = StartLevel(MakeLevel(60, 10, {0, 1, 2}), false);
    loop.coinGain = GameData::kMaxCount - 200;
    // The cap less 200 plus 3 times 50 ends 50 below the cap, so nothing is cut yet.
    EXPECT_EQ(LevelReward(loop), GameData::kMaxCount - 50);  // and 150 for the three conditions
    loop.likeGain = 1000;
    // 1000 likes add 2000 and push the sum over the cap. Doubling it must give the cap again and
    // not wrap round.
    EXPECT_EQ(LevelReward(loop), GameData::kMaxCount);
    EXPECT_EQ(LevelReward(loop, 2), GameData::kMaxCount);
    loop.coinGain = -1000;
    loop.likeGain = 0;
    // -1000 + 150 is -850, and a negative reward is raised to 0.
    EXPECT_EQ(LevelReward(loop), 0);
}

// On this path the coins go into the save at the press, where an ordinary win leaves them for the
// lobby.
TEST_F(LevelResultScreensTest, TheTutorialLevelsContinuePaysAtOnceAndOnlyOnce) {
    GameController& loop = StartLevelWithScreens(MakeLevel(2, 10, {}));
    save().heart = 5;
    const std::int32_t coins = save().coin;
    Play();
    loop.AddCoinGain(10);
    StepUntil([&] { return MainState() == "WinState"; }, kFramesPerSecond * 10);
    WinState& win = *screens_.mainStateMachine->currentState()->GetComponent<WinState>();
    LevelDataController& levels = *LevelDataController::Instance(eng());
    EXPECT_EQ(levels.totalCoinGain, 10);
    EXPECT_EQ(save().coin, coins);
    // Called directly and twice in a row. The second call must neither pay another 10 coins nor
    // move on another level.
    win.OnClickTutorialContinue("Menu");
    win.OnClickTutorialContinue("Menu");
    EXPECT_EQ(save().coin, coins + 10);
    EXPECT_EQ(save().heart, 5);  // never above the cap
    // The passed level is cleared and the next one, id 2, is already current before the scene
    // changes.
    EXPECT_EQ(levels.latestPassLevel, nullptr);
    ASSERT_TRUE(levels.currentLevel);
    EXPECT_EQ(levels.currentLevel->id, 2);
    // Two frames short of the delay nothing loads yet, and the three frames after that pass it by
    // one.
    Frames(static_cast<int>(WinState::kLeaveSeconds * kFramesPerSecond) - 2);
    EXPECT_FALSE(SceneController::Instance(eng())->isChanging());
    Frames(3);
    EXPECT_TRUE(SceneController::Instance(eng())->isChanging());
}

// One tap, a second in the same frame and a third during the leaving delay must together ask for
// one scene change.
TEST_F(LevelResultScreensTest, ADoubleTapOnContinueLoadsTheMenuOnce) {
    StartLevelWithScreens(MakeLevel(2, 0, {}));
    Play();
    StepUntil([&] { return MainState() == "WinState"; }, kFramesPerSecond * 10);
    // Long enough for the tally to finish before the first tap.
    RealSeconds(2);
    // The capture has to exist before the taps, so that a warning about a refused scene change
    // would be caught.
    engine::ScopedLogCapture log(engine::LogLevel::Warning);
    const SceneController& scenes = *SceneController::Instance(eng());
    ASSERT_EQ(TapAt(std::string(kWin) + "WinContinueButton"), engine::TapOutcome::Ui);
    TapAt(std::string(kWin) + "WinContinueButton");
    Frames(static_cast<int>(0.15 * kFramesPerSecond) - 2);
    EXPECT_FALSE(scenes.isChanging());
    TapAt(std::string(kWin) + "WinContinueButton");
    Frames(3);
    EXPECT_TRUE(scenes.isChanging());
    EXPECT_FALSE(log.Contains("refused"));
}

// Shared by the retry and quit tests, which differ only in the button. It breaks condition 0,
// refuses the offer and leaves the lose screen with a double tap.
void LevelResultScreensTest::LoseAndLeave(const std::string& button) {
    GameController& loop = StartLevelWithScreens(MakeLevel(1, 1000, {0}));
    Play();
    // One guest leaving the line breaks condition 0, and the lose screen later names that as the
    // reason.
    loop.AddGuestOut(1);
    Offer();
    ASSERT_EQ(TapAt(std::string(kPlain) + "SecondChanceCloseButton"), engine::TapOutcome::Ui);
    Frames(1);
    // The refusal reaches the loop only once the window has closed, about a quarter second of real
    // time later.
    EXPECT_TRUE(loop.waitForSecondChance);  // the panel closes first
    RealSeconds(0.25);
    EXPECT_FALSE(loop.waitForSecondChance);
    EXPECT_EQ(SubState(), "EmptyState");
    StepUntil([&] { return MainState() == "LoseState"; }, kFramesPerSecond * 10);
    EXPECT_EQ(save().lostCount, 1);
    EXPECT_EQ(TextAt(std::string(kLose) + "Objective/Current"), "0");
    // The target carries its own slash, so the two labels read 0/1000 side by side.
    EXPECT_EQ(TextAt(std::string(kLose) + "Objective/Target"), "/1000");
    EXPECT_TRUE(Shown(std::string(kLose) + "Condition"));
    EXPECT_EQ(TextAt(std::string(kLose) + "Reason"), "A guest left the line");
    LevelDataController& levels = *LevelDataController::Instance(eng());
    ASSERT_EQ(TapAt(std::string(kLose) + button), engine::TapOutcome::Ui);
    // The second tap must not start a second leave.
    TapAt(std::string(kLose) + button);
    RealSeconds(0.2);
    // Between 0.2 and 0.3 s after the tap the lost level's coin gain is set and the scene change
    // starts. Before that neither may have happened.
    EXPECT_EQ(levels.totalCoinGain, 0);
    EXPECT_FALSE(SceneController::Instance(eng())->isChanging());
    RealSeconds(0.1);
    EXPECT_EQ(levels.totalCoinGain, LoseState::kLostCoinGain);
    EXPECT_TRUE(SceneController::Instance(eng())->isChanging());
}

// Retry does not restart the level in place. It leaves through a scene change with the same coin
// gain as quitting.
TEST_F(LevelResultScreensTest, LoseThenRetryGoesBackToTheLobby) {
    LoseAndLeave("LoseRetryButton");
}

TEST_F(LevelResultScreensTest, LoseThenQuitGoesBackToTheLobby) {
    LoseAndLeave("LoseQuitButton");
}

}  // namespace
}  // namespace velmora::testing
