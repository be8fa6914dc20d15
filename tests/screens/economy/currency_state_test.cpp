/*
 * Exercises the currency bar: which panels it shows, the stack of displays to return to, heart
 * regeneration from a wall-clock stamp, and the counters with their flying icons. Where starting
 * balances matter, the player record is filled before BuildOverlays. Seconds lets the game run, so
 * the bar updates itself; clock().AdvanceSeconds moves only the wall clock, and its effect shows
 * on the bar's next pass. Stored balances and displayed numbers are checked apart, because the
 * counters lag behind the data during effects.
 */
#include "screens/economy/currency_state.hpp"

#include <gtest/gtest.h>

#include "core/widgets/currency_bar_link.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/text.hpp"
#include "screens/economy/currency_test.hpp"

namespace velmora::testing {
namespace {

class CurrencyStateTest : public CurrencyTest {
protected:
    // Counts direct children of the effects layer only; if the layer does not exist, the loop
    // condition fails at once and the result is 0.
    int ChildrenNamed(const char* name) {
        engine::GameObject* layer = Find("CurrencyCanvas").FindChild("CurrencyEffects");
        int count = 0;
        for (std::size_t i = 0; layer && i < layer->childCount(); ++i) {
            count += layer->child(i).name() == name ? 1 : 0;
        }
        return count;
    }
};

// The shown names come in one order, gem, coin, energy, whatever the order in the display's name,
// and the State ending may be missing. An empty name gives Empty.
TEST_F(CurrencyStateTest, ShowsExactlyThePanelsNamedByTheDisplay) {
    BuildOverlays();
    const std::pair<const char*, const char*> cases[] = {
        {"CoinGemEnergyState", "GemCoinEnergy"},
        {"EnergyGemState", "GemEnergy"},
        {"CoinGemState", "GemCoin"},
        {"CoinState", "Coin"},
        {"GemState", "Gem"},
        {"Gem", "Gem"},
        {"", "Empty"},
    };
    for (const auto& [display, shown] : cases) {
        bar().ChangeState(display, false);
        EXPECT_EQ(bar().ActiveStates(), shown) << display;
        EXPECT_EQ(Shown(bar().gemPanel), std::string(shown).find("Gem") != std::string::npos);
        EXPECT_EQ(Shown(bar().energyPanel), std::string(shown).find("Energy") != std::string::npos);
    }
}

TEST_F(CurrencyStateTest, SavedDisplaysArePushedAtOnceAndReturnedInOrder) {
    BuildOverlays();
    // Built hidden with "Empty" saved; the lobby's display saved that on top.
    ASSERT_EQ(bar().stateQueue(), (std::vector<std::string>{"Empty", "Empty"}));
    // The stack gains GemCoinEnergy, the outgoing display, and then GemEnergy, reaching size 4.
    // The two returns take them off again in reverse, leaving the original 2 entries.
    bar().ChangeState("EnergyGemState", true);              // a panel opens
    EXPECT_EQ(bar().stateQueue().back(), "GemCoinEnergy");  // no frame needed
    eng().system<CurrencyBarLink>().ChangeToEmpty();        // a panel that hides the bar
    EXPECT_EQ(bar().ActiveStates(), "Empty");
    EXPECT_EQ(bar().stateQueue().back(), "GemEnergy");

    eng().system<CurrencyBarLink>().ReturnToPrevious();
    EXPECT_EQ(bar().ActiveStates(), "GemEnergy");
    bar().ReturnToPreviousState();
    EXPECT_EQ(bar().ActiveStates(), "GemCoinEnergy");
    EXPECT_EQ(bar().stateQueue().size(), 2u);
}

TEST_F(CurrencyStateTest, CountdownFormatsMinutesWithoutWrappingHours) {
    // Minutes run past 59, so 7200 s reads 120:00, and a negative count is shown as zero.
    const std::pair<int, const char*> cases[] = {
        {0, "00:00"},    {59, "00:59"},    {900, "15:00"}, {1800, "30:00"},
        {2400, "40:00"}, {7200, "120:00"}, {-5, "00:00"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(CurrencyState::FormatCountdown(seconds), text) << seconds;
    }
}

TEST_F(CurrencyStateTest, SeventyFiveMinutesAfterTheStampTwoHeartsBecomeFourWithFifteenLeft) {
    record().heart = 2;
    // Hearts come back one per 30 minutes: 75 = 2 × 30 + 15, so two are added and the next is 15
    // minutes off.
    record().heartTimeStamp = now() - 75 * 60;
    BuildOverlays();
    EXPECT_EQ(record().heart, 2);  // the first pass runs one frame after the bar shows
    Frames(1);
    EXPECT_EQ(record().heart, 4);
    EXPECT_EQ(TextOf(bar().heartCount), "4");
    EXPECT_EQ(TextOf(bar().heartCountDown), "15:00");
    EXPECT_TRUE(Shown(bar().buyEnergyBtn));

    Seconds(60);
    EXPECT_EQ(TextOf(bar().heartCountDown), "14:00");
    // 840 s are left; 838 by the clock and 1 by Seconds leave 1.
    clock().AdvanceSeconds(14 * 60 - 2);  // the player looks away; the wall clock runs on
    Seconds(1);
    EXPECT_EQ(record().heart, 4);  // not a second early
    EXPECT_EQ(TextOf(bar().heartCountDown), "00:01");
    Seconds(1);
    EXPECT_EQ(record().heart, 5);
    EXPECT_EQ(TextOf(bar().heartCountDown), "MAX");
    EXPECT_FALSE(Shown(bar().buyEnergyBtn));
}

TEST_F(CurrencyStateTest, ThreeHoursAwayWithNoHeartComeBackToAFullBar) {
    record().heart = 0;
    record().heartTimeStamp = now();
    BuildOverlays();
    Frames(1);
    EXPECT_EQ(TextOf(bar().heartCountDown), "30:00");
    // Three hours hold six periods, but the count stops at 5.
    clock().AdvanceSeconds(3 * 3600);  // the game in the background: only the wall clock runs
    EXPECT_EQ(record().heart, 0);
    Seconds(1);
    EXPECT_EQ(record().heart, 5);
    EXPECT_EQ(TextOf(bar().heartCount), "5");
    EXPECT_EQ(TextOf(bar().heartCountDown), "MAX");
}

TEST_F(CurrencyStateTest, FullBarKeepsItsStampFreshSoASpendRestartsAWholePeriod) {
    record().heart = 5;
    record().heartTimeStamp = now();
    BuildOverlays();
    for (int halfHour = 0; halfHour < 6; ++halfHour) {
        clock().AdvanceSeconds(1800);
        Seconds(1);
        EXPECT_EQ(record().heart, 5);
        // With a full bar the stamp must keep moving. Left three hours old, it would give the
        // heart spent below straight back instead of starting a 30-minute wait.
        EXPECT_LT(now() - record().heartTimeStamp, 1800);
    }
    data().SetHeart(4);
    bar().ReplenishEnergy();
    EXPECT_EQ(TextOf(bar().heartCountDown), "30:00");
    EXPECT_TRUE(Shown(bar().buyEnergyBtn));
}

TEST_F(CurrencyStateTest, UnlimitedTimeShowsItsOwnCountdownAndHidesThePlus) {
    record().heart = 0;
    record().heartTimeStamp = now();
    data().SetUnlimitedHeartDuration(7200);
    BuildOverlays();
    Frames(1);
    EXPECT_EQ(TextOf(bar().unlimitedHeartCountDown), "120:00");
    EXPECT_TRUE(Shown(bar().unlimitedHeartCountDown));
    EXPECT_TRUE(Shown(bar().unlimitedHeartIcon));
    EXPECT_FALSE(Shown(bar().heartCountDown));
    EXPECT_FALSE(Shown(bar().buyEnergyBtn));
    Seconds(60);
    EXPECT_EQ(TextOf(bar().unlimitedHeartCountDown), "119:00");
    EXPECT_EQ(record().unlimitedHeartDuration, 7140);

    // 60 + 7140 + 1 s will have passed since the heart stamp, four whole periods of 1800 s, hence
    // 4 hearts from 0: unlimited time does not stop regeneration.
    clock().AdvanceSeconds(7140);  // in the background
    Seconds(1);
    EXPECT_EQ(record().unlimitedHeartDuration, 0);
    EXPECT_EQ(record().heart, 4);  // the hearts regenerated meanwhile
    EXPECT_FALSE(Shown(bar().unlimitedHeartIcon));
    EXPECT_TRUE(Shown(bar().heartCountDown));
    EXPECT_TRUE(Shown(bar().buyEnergyBtn));
}

TEST_F(CurrencyStateTest, ClockSetBackShowsALongerCountdownOrRestartsThePeriod) {
    record().heart = 3;
    // A stamp 600 s ahead gives 1800 + 600 = 2400 s, or 40:00. At 2000 s ahead, more than a whole
    // period, the bar resets the stamp to now and starts at 30:00. No heart is lost in either
    // case.
    record().heartTimeStamp = now() + 600;  // the clock went back ten minutes
    BuildOverlays();
    Frames(1);
    EXPECT_EQ(TextOf(bar().heartCountDown), "40:00");
    EXPECT_EQ(record().heart, 3);

    record().heartTimeStamp = now() + 2000;  // and now by more than half an hour
    Seconds(1);
    EXPECT_EQ(TextOf(bar().heartCountDown), "30:00");
    EXPECT_DOUBLE_EQ(record().heartTimeStamp, now());
    EXPECT_EQ(record().heart, 3);
}

// The lobby pays a win as it arrives and shows the coins when they land: the counter keeps the
// balance before the gain, even through a data change, and then rolls up to the balance, never
// past it.
TEST_F(CurrencyStateTest, ACreditedGainHoldsTheCounterThenRollsUpToTheBalance) {
    record().coin = 100;
    BuildOverlays();
    Frames(1);
    data().AddCoin(250);
    // The balance is already 350; holding 250 keeps the text at 350 - 250 = 100 even when
    // UpdateStatus redraws it.
    bar().HoldCoinGain(250);
    bar().UpdateStatus();
    EXPECT_EQ(TextOf(bar().coinCount), "100");
    Seconds(0.8);
    bar().IncreaseCoinEffect({640, 400, 0}, 250, /*credited=*/true);
    // The checks fall 0.9, 1.5 and 2.1 s after the effect starts: before, during and after the
    // roll.
    Seconds(0.9);
    EXPECT_EQ(TextOf(bar().coinCount), "100");
    Seconds(0.6);
    const int rolling = std::stoi(TextOf(bar().coinCount));
    EXPECT_GT(rolling, 100);
    EXPECT_LT(rolling, 350);
    Seconds(0.6);
    EXPECT_EQ(TextOf(bar().coinCount), "350");
    bar().UpdateStatus();
    EXPECT_EQ(TextOf(bar().coinCount), "350");
}

TEST_F(CurrencyStateTest, CoinGainFliesFiveIconsThenRollsTheCounter) {
    record().coin = 100;
    BuildOverlays();
    Frames(1);
    bar().IncreaseCoinEffect({640, 400, 0}, 250);
    data().AddCoin(250);  // the caller pays; the counter follows the flight
    EXPECT_EQ(ChildrenNamed("Prop"), 5);
    Seconds(0.9);
    EXPECT_EQ(TextOf(bar().coinCount), "100");  // the roll starts after a second
    // The last landing comes at 1.48 s and this wait ends at 1.6 s, with the counter still in
    // mid-roll; it has finished by the check at 2.1 s.
    Seconds(0.7);  // the last icon lands 2 × (0.5 + 4 × 0.06) s after the start
    EXPECT_EQ(ChildrenNamed("Prop"), 0);
    EXPECT_EQ(ChildrenNamed("Burst"), 5);
    const std::string rolling = TextOf(bar().coinCount);
    EXPECT_NE(rolling, "100");
    EXPECT_NE(rolling, "350");
    Seconds(0.5);
    EXPECT_EQ(TextOf(bar().coinCount), "350");
    Seconds(2);
    EXPECT_EQ(ChildrenNamed("Burst"), 0);
}

TEST_F(CurrencyStateTest, GemGainsFlyAtMostFiveIconsAndUnlimitedTenHearts) {
    BuildOverlays();
    Frames(1);
    // The icon count is the gain capped at five: 12 gems give 5, 2 give 2.
    bar().IncreaseGemEffect({640, 400, 0}, 12);
    EXPECT_EQ(ChildrenNamed("Prop"), 5);
    Seconds(1.5);
    EXPECT_EQ(ChildrenNamed("Prop"), 0);
    bar().IncreaseGemEffect({640, 400, 0}, 2);
    EXPECT_EQ(ChildrenNamed("Prop"), 2);
    Seconds(1.5);
    bar().UnlimitedHeart({640, 400, 0});
    EXPECT_EQ(ChildrenNamed("Prop"), 10);
    Seconds(0.45);
    EXPECT_EQ(ChildrenNamed("Prop"), 10);  // the last leaves 0.25 + 0.25 + 0.54 s after start
    // This brings the time to 1.10 s, just past the last icon's 1.04 s.
    Seconds(0.65);
    EXPECT_EQ(ChildrenNamed("Prop"), 0);
}

TEST_F(CurrencyStateTest, SpendLowersTheBalanceAtOnceAndRollsDown) {
    record().gem = 40;
    BuildOverlays();
    Frames(1);
    EXPECT_EQ(TextOf(bar().gemCount), "40");
    // Unlike the coin gain, where the caller pays, this call changes the record itself: 40 - 30 =
    // 10 before the text has finished moving.
    bar().DecreaseGemEffect(30);
    EXPECT_EQ(record().gem, 10);
    Seconds(0.5);
    EXPECT_NE(TextOf(bar().gemCount), "10");
    Seconds(0.6);
    EXPECT_EQ(TextOf(bar().gemCount), "10");
    bar().DecreaseCoinEffect(500);  // more than held: clamped at 0
    EXPECT_EQ(record().coin, 0);
}

TEST_F(CurrencyStateTest, DataChangeUpdatesTheCoinAndGemCounters) {
    record().gem = 0;
    record().coin = 0;
    BuildOverlays();
    Frames(1);
    data().SetGem(77);
    data().SetCoin(1234);
    EXPECT_EQ(TextOf(bar().gemCount), "0");  // the setters do not announce themselves
    // The heart count is written back unchanged, just to raise the event that redraws both
    // counters.
    data().SetHeart(record().heart);         // this one publishes OnDataChange
    EXPECT_EQ(TextOf(bar().gemCount), "77");
    EXPECT_EQ(TextOf(bar().coinCount), "1234");
}

}  // namespace
}  // namespace velmora::testing
