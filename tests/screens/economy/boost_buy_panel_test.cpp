#include "screens/economy/boost_buy_panel.hpp"

#include <gtest/gtest.h>

#include "engine/app/application_events.hpp"
#include "engine/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "screens/economy/boost_test.hpp"

namespace velmora::testing {
namespace {

class BuyBoostPanelTest : public BoostLevelTest {
protected:
    BuyBoostPanel* panel() {
        engine::GameObject* found = eng().scenes().Find("BuyBoostPanel");
        return found ? found->GetComponent<BuyBoostPanel>() : nullptr;
    }
    engine::Button& button(const std::string& name) {
        return *object(name).GetComponent<engine::Button>();
    }
};

// The gem buttons: too few gems spends nothing; enough spends the price at once, while the boosts
// come only with the claim, which also closes the panel.
TEST_F(BuyBoostPanelTest, GemPurchasesChargeThePriceAndCreditTheBoostsOnlyOnTheClaim) {
    struct Case {
        const char* button;
        int gems;
        bool buys;
        int gemsAfter;
        int gained;
    };
    const Case cases[] = {
        {"BuyOneButton", 29, false, 29, 0},
        {"BuyOneButton", 30, true, 0, 1},
        {"BuyLotButton", 79, false, 79, 0},
        {"BuyLotButton", 100, true, 20, BuyBoostPanel::kLotAmount},
    };
    LoadUnlockedLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.gems) + " gems");
        data().SetGem(c.gems);
        const int before = stock(BoostType::Magic).quantity;
        BuyBoostPanel::Open(canvas(), BoostType::Magic);
        Step();
        ASSERT_EQ(TapName(c.button), engine::TapOutcome::Ui);
        EXPECT_EQ(data().Gem(), c.gemsAfter);
        EXPECT_EQ(panel()->lackedGems(), !c.buys);
        EXPECT_EQ(panel()->isClaiming(), c.buys);
        EXPECT_EQ(stock(BoostType::Magic).quantity, before);
        if (c.buys) {
            ASSERT_EQ(TapName("ClaimButton"), engine::TapOutcome::Ui);
        } else {
            ASSERT_EQ(TapName("CloseButton"), engine::TapOutcome::Ui);
        }
        EXPECT_EQ(stock(BoostType::Magic).quantity, before + c.gained);
        StepSeconds(BuyBoostPanel::kCloseSeconds + 0.05);
        EXPECT_EQ(panel(), nullptr);
    }
}

// Two presses in one frame, and a press after the purchase, spend once.
TEST_F(BuyBoostPanelTest, ASecondPressBuysNothing) {
    LoadUnlockedLevel();
    data().SetGem(100);
    BuyBoostPanel::Open(canvas(), BoostType::Candy);
    Step();
    EXPECT_TRUE(button("BuyOneButton").Click());
    button("BuyOneButton").Click();
    button("BuyLotButton").Click();
    EXPECT_EQ(data().Gem(), 70);
    EXPECT_EQ(panel()->claimAmount(), 1);
    const int before = stock(BoostType::Candy).quantity;
    button("ClaimButton").Click();
    button("ClaimButton").Click();
    EXPECT_EQ(stock(BoostType::Candy).quantity, before + 1);
}

// An advert bought inside a running level: the panel freezes play, the reward waits in real time
// (so it arrives although game time stands still) and is paid on the claim; play runs again once
// the panel has gone.
TEST_F(BuyBoostPanelTest, AnAdvertBoughtInALevelPays) {
    LoadUnlockedLevel();
    StartPlay();
    const int gems = data().Gem();
    const int before = stock(BoostType::Candy).quantity;
    BuyBoostPanel::Open(canvas(), BoostType::Candy);
    Step();
    const engine::Micros frozenAt = eng().time().gameMicros();
    EXPECT_EQ(panel()->gameObject().FindChild("Window/Title")->GetComponent<engine::Text>()->text,
              "Yummy Candy");
    ASSERT_TRUE(panel()->isAdOffered());
    ASSERT_EQ(TapName("AdButton"), engine::TapOutcome::Ui);
    EXPECT_EQ(ads_->shown, 1);
    button("AdButton").Click();  // pressed again while the advert shows
    EXPECT_EQ(ads_->shown, 1);
    StepSeconds(5);
    ads_->Finish(AdResult::Rewarded);
    StepSeconds(BuyBoostPanel::kAdRewardSeconds - 2.0 / 60);
    EXPECT_FALSE(panel()->isClaiming());
    StepSeconds(3.0 / 60);
    ASSERT_TRUE(panel()->isClaiming());
    EXPECT_EQ(panel()->claimAmount(), 1);
    EXPECT_FALSE(object("AdButton").activeSelf());
    EXPECT_EQ(eng().time().gameMicros(), frozenAt);
    ASSERT_EQ(TapName("ClaimButton"), engine::TapOutcome::Ui);
    EXPECT_EQ(stock(BoostType::Candy).quantity, before + 1);
    EXPECT_EQ(data().Gem(), gems);
    StepSeconds(BuyBoostPanel::kCloseSeconds - 2.0 / 60);
    EXPECT_TRUE(eng().time().frozen());
    StepSeconds(3.0 / 60);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(eng().time().frozen());
    Step(2);
    EXPECT_GT(eng().time().gameMicros(), frozenAt);
}

// An advert closed early or failing gives nothing and leaves the offer; with no advert ready the
// offer is not shown at all.
TEST_F(BuyBoostPanelTest, AnAdvertWithoutItsRewardGivesNothingAndStaysOffered) {
    LoadUnlockedLevel();
    const int before = stock(BoostType::Magic).quantity;
    BuyBoostPanel::Open(canvas(), BoostType::Magic);
    Step();
    for (const AdResult result : {AdResult::Closed, AdResult::Failed}) {
        ASSERT_EQ(TapName("AdButton"), engine::TapOutcome::Ui);
        EXPECT_FALSE(panel()->isAdOffered());
        ads_->Finish(result);
        StepSeconds(1);
        EXPECT_FALSE(panel()->isClaiming());
        EXPECT_TRUE(panel()->isAdOffered());
    }
    EXPECT_EQ(stock(BoostType::Magic).quantity, before);
    ASSERT_EQ(TapName("CloseButton"), engine::TapOutcome::Ui);
    StepSeconds(1);

    ads_->ready = false;
    BuyBoostPanel::Open(canvas(), BoostType::Magic);
    Step();
    EXPECT_FALSE(panel()->isAdOffered());
    EXPECT_FALSE(object("AdButton").activeSelf());
    EXPECT_EQ(TapName("AdButton"), engine::TapOutcome::NotFound);
}

// The back key closes the panel as its close button does, takes the boosts on the claim card so
// that nothing paid for is lost, and does nothing while an advert is on screen.
TEST_F(BuyBoostPanelTest, TheBackKeyClosesThePanelAndClaimsWhatWasPaidFor) {
    LoadUnlockedLevel();
    const auto back = [this] {
        eng().system<engine::ApplicationEvents>().Raise(engine::ApplicationEvent::BackPressed);
    };
    const auto closes = [this] {
        StepSeconds(BuyBoostPanel::kCloseSeconds - 2.0 / 60);
        EXPECT_NE(panel(), nullptr);
        StepSeconds(3.0 / 60);
        EXPECT_EQ(panel(), nullptr);
    };
    data().SetGem(100);
    const int before = stock(BoostType::Candy).quantity;

    // Offers on show: nothing bought, nothing spent.
    BuyBoostPanel::Open(canvas(), BoostType::Candy);
    Step(30);
    ASSERT_FALSE(panel()->isClosing());
    back();
    EXPECT_TRUE(panel()->isClosing());
    closes();
    EXPECT_EQ(data().Gem(), 100);
    EXPECT_EQ(stock(BoostType::Candy).quantity, before);

    // While the advert shows the key is its own; after it fails the key closes the panel.
    BuyBoostPanel::Open(canvas(), BoostType::Candy);
    Step();
    ASSERT_EQ(TapName("AdButton"), engine::TapOutcome::Ui);
    back();
    Step(30);
    EXPECT_FALSE(panel()->isClosing());
    ads_->Finish(AdResult::Failed);
    Step();
    back();
    EXPECT_TRUE(panel()->isClosing());
    closes();

    // Paid for: the key takes the boosts on the claim card.
    BuyBoostPanel::Open(canvas(), BoostType::Candy);
    Step();
    ASSERT_EQ(TapName("BuyOneButton"), engine::TapOutcome::Ui);
    ASSERT_TRUE(panel()->isClaiming());
    back();
    EXPECT_EQ(stock(BoostType::Candy).quantity, before + 1);
    EXPECT_EQ(data().Gem(), 70);
    closes();
}

}  // namespace
}  // namespace velmora::testing
