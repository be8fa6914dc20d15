/*
 * Drives the panel offered when coins run short, checking its gem price, its texts and what its
 * purchase and close buttons do to the save. A fixture helper writes the balances, builds the
 * overlays and spawns the panel with a callback that counts upgrades. The tests then tap buttons
 * by name and compare the record, that counter and a kept reference to the panel.
 */
#include "screens/economy/no_coin_panel.hpp"

#include <gtest/gtest.h>

#include "engine/ui/text.hpp"
#include "screens/economy/currency_test.hpp"

namespace velmora::testing {
namespace {

class NoCoinPanelTest : public CurrencyTest {
protected:
    NoCoinPanel& Open(int coins, int gems, int coinLack, int gemCost) {
        record().coin = coins;
        record().gem = gems;
        BuildOverlays();
        Frames(1);
        NoCoinPanel& panel = NoCoinPanel::Spawn(
            Find("SubCanvas"), [this] { ++upgrades_; }, coinLack, gemCost);
        // A reference is kept because a test asks after the close delay whether the panel still
        // exists; it turns false once the panel is destroyed.
        panel_ = engine::Ref<NoCoinPanel>(panel);
        Frames(1);
        return panel;
    }
    std::string Shown(const char* path) {
        engine::GameObject* object = panel_->gameObject().FindChild(path);
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<missing>";
    }
    engine::GameObject& Button(const char* name) {
        return *panel_->gameObject().FindChild(std::string("Window/") + name);
    }

    int upgrades_ = 0;
    engine::Ref<NoCoinPanel> panel_;
};

TEST_F(NoCoinPanelTest, MissingCoinsCostAGemPerHundredRoundedUp) {
    // 250 / 100 rounds up to 3 and 101 / 100 to 2, while a lack of 0 costs nothing, so there is no
    // minimum price.
    const std::pair<int, int> cases[] = {{250, 3}, {100, 1}, {1, 1}, {101, 2}, {0, 0}};
    for (const auto& [lack, gems] : cases) {
        EXPECT_EQ(NoCoinPanel::GemsForCoins(lack), gems) << lack;
    }
}

TEST_F(NoCoinPanelTest, ShowsTheLackTheBalanceAndTheGems) {
    Open(120, 10, 250, 0);
    EXPECT_EQ(Shown("Window/CoinNeedText"), "250");
    EXPECT_EQ(Shown("Window/CoinRealText"), "You have: 120");
    EXPECT_EQ(Shown("Window/PurchaseButton/Label"), "3");
    EXPECT_EQ(panel_->gemsForCoins(), 3);
}

TEST_F(NoCoinPanelTest, PurchaseSpendsEveryCoinAndTheGemsThenUpgradesOnce) {
    Open(120, 10, 250, 2);
    EXPECT_EQ(Shown("Window/PurchaseButton/Label"), "5");  // 3 for the coins, 2 of the upgrade
    EXPECT_TRUE(TapOn(Button("PurchaseButton")));
    TapOn(Button("PurchaseButton"));  // the same frame
    EXPECT_EQ(record().coin, 0);
    // 10 - 5 = 5: a second purchase in that frame would have changed this balance or the upgrade
    // count.
    EXPECT_EQ(record().gem, 5);
    EXPECT_EQ(upgrades_, 1);
    TapOn(Button("CloseButton"));  // paid for: the panel goes by itself
    Seconds(0.2);
    EXPECT_TRUE(panel_->gameObject().activeSelf());
    Seconds(0.1);
    // After a purchase the panel is hidden but not destroyed, unlike after a plain close.
    ASSERT_TRUE(panel_);
    EXPECT_FALSE(panel_->gameObject().activeSelf());
    EXPECT_EQ(upgrades_, 1);
}

TEST_F(NoCoinPanelTest, TooFewGemsOpenTheShopAndSpendNothing) {
    // The price is 3 + 2 = 5 gems, so 4 is one short.
    Open(120, 4, 250, 2);
    TapOn(Button("PurchaseButton"));
    EXPECT_TRUE(panel_->lackedGems());
    EXPECT_EQ(sub2().currentStateName(), "ShopState");
    EXPECT_EQ(record().coin, 120);
    EXPECT_EQ(record().gem, 4);
    EXPECT_EQ(upgrades_, 0);
}

TEST_F(NoCoinPanelTest, CloseDestroysThePanelAQuarterSecondLater) {
    Open(120, 10, 250, 0);
    EXPECT_TRUE(TapOn(Button("CloseButton")));
    Seconds(0.2);
    EXPECT_TRUE(panel_);
    Seconds(0.1);
    EXPECT_FALSE(panel_);
    EXPECT_EQ(record().gem, 10);
    EXPECT_EQ(upgrades_, 0);
}

}  // namespace
}  // namespace velmora::testing
