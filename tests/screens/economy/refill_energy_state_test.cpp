/*
 * Tests the panel that sells one heart for 30 gems or for a rewarded advert. The fixture writes
 * hearts, period stamp and gems into the record, opens the panel through the bar's "+", and the
 * tests then tap its buttons. The results are read from the record, from the panel's countdown and
 * button flags, and from two state machines: one holds the panel itself, the other moves to the
 * shop when gems are lacking. The record is also changed behind the open panel, to check that it
 * copes with hearts and time that moved on.
 */
#include "screens/economy/refill_energy_state.hpp"

#include <gtest/gtest.h>

#include "online/i_ad_service.hpp"
#include "screens/economy/boost_test.hpp"
#include "screens/economy/currency_test.hpp"

namespace velmora::testing {
namespace {

constexpr const char* kRefill = "SubCanvas/SubStateMachine/RefillEnergyState";

class RefillEnergyStateTest : public CurrencyTest {
protected:
    // The player with `hearts` (the period started a minute ago) and `gems` opens the panel from
    // the bar's "+".
    void OpenFromBar(int hearts, int gems) {
        record().heart = hearts;
        // The stamp must be written before the overlays are built, so the panel opens on a period
        // that is already 60 s old.
        record().heartTimeStamp = now() - 60;
        record().gem = gems;
        BuildOverlays();
        Frames(1);
        // A fatal assertion in a helper leaves only the helper; the calling test would go on.
        ASSERT_TRUE(TapOn("CurrencyCanvas/CurrencyBar/EnergyPanel/BuyEnergyButton"));
        ASSERT_EQ(sub().currentStateName(), "RefillEnergyState");
        Frames(1);
    }
    engine::GameObject& GemButton() { return Find(std::string(kRefill) + "/Window/GemButton"); }
    engine::GameObject& AdButton() { return Find(std::string(kRefill) + "/Window/AdButton"); }
    engine::GameObject& CloseButton() { return Find(std::string(kRefill) + "/Window/CloseButton"); }
};

TEST_F(RefillEnergyStateTest, ThePlusOpensThePanelWithTheCountdownAndTheEnergyGemDisplay) {
    OpenFromBar(2, 100);
    EXPECT_EQ(bar().ActiveStates(), "GemEnergy");
    EXPECT_FALSE(Shown(bar().buyEnergyBtn));
    // A heart takes 1800 s, of which 60 have passed: 1800 - 60 = 1740 s, shown as 29:00.
    EXPECT_EQ(refill().countDownTimer(), 1740);
    EXPECT_EQ(refill().countDownText(), "Energy recovers in 29:00");
    EXPECT_TRUE(refill().gemButtonEnabled());
    EXPECT_TRUE(refill().adButtonEnabled());
}

TEST_F(RefillEnergyStateTest, ThirtyGemsBuyOneHeartAndADoubleTapPaysOnce) {
    // Exactly the price, so one purchase leaves 0 gems.
    OpenFromBar(2, 30);
    const double stamp = record().heartTimeStamp;
    EXPECT_TRUE(TapOn(GemButton()));
    TapOn(GemButton());  // the same frame
    EXPECT_EQ(record().heart, 3);
    EXPECT_EQ(record().gem, 0);
    EXPECT_DOUBLE_EQ(record().heartTimeStamp, stamp);  // the running period goes on
    Seconds(2);
    // Tapped again two seconds later, so the refusal is not just a guard within one frame.
    TapOn(GemButton());
    EXPECT_EQ(record().heart, 3);
    EXPECT_FALSE(refill().gemButtonEnabled());
    // The gems are at 0 by now, yet the late tap does not open the shop: the purchase is already
    // spent for this opening.
    EXPECT_EQ(sub2().currentStateName(), "EmptyState");
}

TEST_F(RefillEnergyStateTest, TwentyNineGemsOpenTheShopAndSpendNothing) {
    // One gem below the price of 30.
    OpenFromBar(2, 29);
    TapOn(GemButton());
    EXPECT_TRUE(refill().lackedGems());
    EXPECT_EQ(sub2().currentStateName(), "ShopState");
    EXPECT_EQ(record().gem, 29);
    EXPECT_EQ(record().heart, 2);
}

TEST_F(RefillEnergyStateTest, AFullBarIsRefusedBeforeAnyGemIsTaken) {
    OpenFromBar(4, 100);
    record().heart = 5;  // regenerated while the panel is up
    // Calls the action directly, so the refusal is tested in the handler and does not rest on the
    // button being disabled.
    refill().ClickBuyGem();
    EXPECT_EQ(record().gem, 100);
    EXPECT_EQ(record().heart, 5);

    record().heart = 4;
    // Sets the panel up again after the record was changed by hand; the purchase then gives 4 + 1
    // = 5 hearts, a full bar, and leaves 100 - 30 = 70 gems.
    refill().InitiatePanel();
    TapOn(GemButton());
    EXPECT_EQ(record().heart, 5);
    EXPECT_EQ(record().gem, 70);
    EXPECT_EQ(refill().countDownText(), "Energy is full.");
    EXPECT_FALSE(refill().gemButtonEnabled());
    EXPECT_FALSE(refill().adButtonEnabled());
}

TEST_F(RefillEnergyStateTest, UnlimitedEnergyOffersNothing) {
    record().heart = 3;
    // Three hearts are not a full bar, so the "full" text and disabled buttons below come from the
    // unlimited time alone.
    data().SetUnlimitedHeartDuration(7200);
    BuildOverlays();
    Frames(1);
    bar().OnClickBuyEnergy();  // the "+" is hidden; its action does nothing either
    EXPECT_EQ(sub().currentStateName(), "EmptyState");
    sub().SwitchState("RefillEnergyState");  // opened from elsewhere
    Frames(1);
    EXPECT_EQ(refill().countDownText(), "Energy is full.");
    EXPECT_FALSE(refill().gemButtonEnabled());
    EXPECT_FALSE(refill().adButtonEnabled());
    TapOn(GemButton());
    EXPECT_EQ(record().heart, 3);
}

TEST_F(RefillEnergyStateTest, TheCountdownNeverShowsNegativeTime) {
    OpenFromBar(1, 0);
    record().heartTimeStamp = now() - 5000;  // overdue until the bar's next pass credits it
    Frames(1);
    // 1800 - 5000 would be negative, so the countdown is held at 0.
    EXPECT_EQ(refill().countDownTimer(), 0);
    EXPECT_EQ(refill().countDownText(), "Energy recovers in 00:00");
    Seconds(1);
    // 5000 s hold two whole periods of 1800 s, so 1 + 2 = 3 hearts, and the remaining 1400 s count
    // towards the next one.
    EXPECT_EQ(record().heart, 3);
    EXPECT_GT(refill().countDownTimer(), 0);
}

TEST_F(RefillEnergyStateTest, AnAdvertPaysOneHeartOnlyWhenWatchedToTheEnd) {
    // No gems, so a gained heart can only come from the advert.
    OpenFromBar(2, 0);
    EXPECT_TRUE(TapOn(AdButton()));
    TapOn(AdButton());
    // The second tap came while the first advert was still unanswered and must not start another.
    EXPECT_EQ(ads().shown, 1);
    ads().Finish(AdResult::Closed);
    Frames(2);
    EXPECT_EQ(record().heart, 2);
    EXPECT_TRUE(refill().adButtonEnabled());  // offered again

    TapOn(AdButton());
    EXPECT_EQ(ads().shown, 2);
    ads().Finish(AdResult::Rewarded);
    EXPECT_EQ(record().heart, 2);  // paid on the next frame
    Frames(1);
    EXPECT_EQ(record().heart, 3);
    EXPECT_FALSE(refill().adButtonEnabled());
}

TEST_F(RefillEnergyStateTest, NoAdvertReadyLeavesTheAdvertButtonOff) {
    // Set before the panel opens, so it already finds no advert when it sets up its button.
    ads().ready = false;
    OpenFromBar(2, 0);
    EXPECT_FALSE(refill().adButtonEnabled());
    TapOn(AdButton());
    EXPECT_EQ(ads().shown, 0);
}

TEST_F(RefillEnergyStateTest, CloseReturnsToWhereThePanelWasOpenedFrom) {
    struct Case {
        const char* opener;
        std::string returnState;
    };
    const Case cases[] = {{"the bar's plus", "EmptyState"},
                          {"the pre-level panel", "PlayPanelState"}};
    record().heart = 1;
    record().heartTimeStamp = now();
    BuildOverlays();
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        if (c.returnState == "EmptyState") {
            ASSERT_TRUE(TapOn("CurrencyCanvas/CurrencyBar/EnergyPanel/BuyEnergyButton"));
        } else {
            sub().SwitchState("PlayPanelState");
            bar().ChangeState("CoinGemState", true);  // the pre-level panel's display
            // The opener names the return state before switching; the bar's "+" case relies on the
            // default, EmptyState.
            refill().returnState = c.returnState;
            sub().SwitchState("RefillEnergyState");
        }
        // The bar display expected back after closing, which depends on where the panel was opened
        // from.
        const std::string before = c.returnState == "EmptyState" ? "GemCoinEnergy" : "GemCoin";
        Frames(1);
        EXPECT_EQ(bar().ActiveStates(), "GemEnergy");
        EXPECT_TRUE(TapOn(CloseButton()));
        TapOn(CloseButton());
        EXPECT_EQ(bar().ActiveStates(), before);  // the display comes back at once
        // The display is restored on the tap, but the state changes only between 0.2 and 0.3 s
        // later.
        Seconds(0.2);
        EXPECT_EQ(sub().currentStateName(), "RefillEnergyState");
        Seconds(0.1);
        EXPECT_EQ(sub().currentStateName(), c.returnState);
        EXPECT_EQ(bar().ActiveStates(), before);
        EXPECT_TRUE(bar().buyEnergyBtn->activeSelf());  // hidden only while the panel is up
        EXPECT_EQ(refill().returnState, "EmptyState");  // the next opener names its own
    }
}

}  // namespace
}  // namespace velmora::testing
