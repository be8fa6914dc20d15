/*
 * Drives the lobby's upgrade screen through taps at screen points: selecting an item, paying,
 * waiting, finishing with gems or an advert, and closing. A test first writes its progress, coins
 * and item levels, then loads the lobby, then opens the screen, because the screen builds its
 * selection from that data. The running upgrade is a time stamp in the save compared with a manual
 * wall clock, which the tests can move on its own. Results are read both from the panel and from
 * the saved data, so a display that disagrees with the save is noticed.
 */
#include "screens/lobby/upgrade_panel_state.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/fake_ad_service.hpp"
#include "core/booted_game.hpp"
#include "core/queue_popup_controller.hpp"
#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/settings/settings.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/text.hpp"
#include "online/game_services.hpp"
#include "screens/economy/no_coin_panel.hpp"
#include "screens/lobby/lobby_state.hpp"
#include "screens/lobby/upgrade_clock.hpp"
#include "screens/lobby/upgrade_element.hpp"

namespace velmora::testing {
namespace {

constexpr int kCoffeeMachine = 1802;  // hotel 1, third button of its layout, unlocked from level 2
// Scene paths of the screen and of its details area; the second ends in a slash because the
// helpers append to it.
constexpr const char* kState = "SubCanvas/SubStateMachine/UpgradePanelState";
constexpr const char* kDetails =
    "SubCanvas/SubStateMachine/UpgradePanelState/UpgradePanel/"
    "Window/Details/";

// The lobby's upgrade screen, opened and used through taps at screen points.
class UpgradePanelTest : public BootedGameTest {
protected:
    // The fake advert service is handed over to the game services, which own it from then on; ads_
    // just points at it to read what was shown.
    void SetUp() override {
        BootToSplash();
        ads_ = &static_cast<FakeAdService&>(
            eng().system<GameServices>().SetAds(std::make_unique<FakeAdService>(eng())));
    }

    DataController& data() { return *DataController::Instance(eng()); }
    LevelDataController& levels() { return *LevelDataController::Instance(eng()); }
    engine::ManualTimeSource& clock() { return *eng().manualClock(); }
    // Moves the wall clock without running frames, like time that passes while the game is closed.
    void ClockForward(double minutes) { clock().SetUtc(clock().UtcNow().AddSeconds(minutes * 60)); }

    // Levels 1..passed of hotel 1 passed, the next one offered; today's daily reward taken, so
    // that nothing covers the lobby.
    void Prepare(int passed, int coins = 5000, int gems = 50) {
        // A level value of 1 marks a level as passed. Prepare(5) marks levels 1 to 5, so level 6
        // is offered next.
        for (int id = 1; id <= passed; ++id) {
            data().GetLevelById(1, id)->level = 1;
        }
        // Must come after the loop, because the current level is chosen from what has been passed.
        levels().InitCurrentLevel();
        eng().settings().SetInt("last_reward_day", eng().time().LocalNow().DayOfYear());
        data().SetCoin(coins);
        data().SetGem(gems);
        data().SaveData();
    }
    // Makes the coffee machine's first step take 90 minutes.
    void NinetyMinuteStep() {
        // The catalogue is edited as a copy and set back as a whole.
        std::vector<HotelData> hotels = HotelDataController::Instance(eng())->hotelsData;
        for (HotelData& hotel : hotels) {
            for (MachineData& machine : hotel.machines) {
                if (machine.id == kCoffeeMachine) {
                    // Index 1 holds the step from level 1 to level 2; the price list is indexed
                    // the same way.
                    machine.upgradeDuration[1] = 90;
                }
            }
        }
        HotelDataController::Instance(eng())->SetHotels(std::move(hotels));
    }

    void OpenLobby() {
        ASSERT_TRUE(SceneController::Instance(eng())->LoadScene("Menu"));
        // The next wait uses the lobby without a null check, so this one must first see it
        // present.
        StepUntil([&] { return SceneSettled("Menu") && LobbyState::Find(eng()); }, 10 * 60);
        StepUntil([&] { return !LobbyState::Find(eng())->arrivalRunning(); }, 5 * 60);
        // Queued popups would cover the buttons, so the lobby counts as open only once the queue
        // is empty.
        StepUntil([&] { return QueuePopupController::Instance(eng())->queueCount() == 0; }, 5 * 60);
    }
    // Taps the lobby's upgrade button and waits until the screen has made its first selection.
    void OpenUpgrades() {
        ASSERT_EQ(TapPath("LobbyCanvas/MainStateMachine/LobbyState/SideButtons/Content/"
                          "UpgradeButton"),
                  engine::TapOutcome::Ui);
        StepUntil([&] { return panel().opened(); }, 60);
    }
    // Looked up on each call, so no pointer outlives a scene change. Throwing ends the test with a
    // clear message instead of a null dereference.
    UpgradePanelState& panel() {
        engine::GameObject* state = eng().scenes().Find(kState);
        UpgradePanelState* found = state ? state->GetComponent<UpgradePanelState>() : nullptr;
        if (!found) {
            throw std::runtime_error("the lobby has no upgrade screen");
        }
        return *found;
    }
    UpgradeElement& element(int id) {
        for (const engine::Ref<UpgradeElement>& e : panel().elements) {
            // The entries are references that can be empty, hence the check before the id is read.
            if (e && e->id == id) {
                return *e;
            }
        }
        throw std::runtime_error("no upgrade button for item " + std::to_string(id));
    }
    std::string SubState() {
        engine::GameObject* machine = eng().scenes().Find("SubCanvas/SubStateMachine");
        return machine ? machine->GetComponent<engine::ScreenMachine>()->currentStateName() : "";
    }
    // A missing object records a failure and yields a point off the screen, so the tap that
    // follows does not crash.
    engine::Vec2 PointOf(engine::GameObject* object) {
        const auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
        EXPECT_NE(rect, nullptr);
        return rect ? rect->ScreenRect().center() : engine::Vec2{-1, -1};
    }
    // Runs no frame, unlike TapPath and TapElement. Two calls in a row therefore fall into the
    // same frame, which the double tap tests rely on.
    engine::TapOutcome TapPoint(engine::Vec2 point) {
        return eng().system<engine::InputRouter>().TapAt(point.x, point.y);
    }
    engine::TapOutcome TapPath(const std::string& path) {
        const engine::TapOutcome outcome = TapPoint(PointOf(eng().scenes().Find(path)));
        Frames(1);
        return outcome;
    }
    engine::TapOutcome TapDetail(const std::string& path) { return TapPath(kDetails + path); }
    engine::TapOutcome TapElement(int id) {
        const engine::TapOutcome outcome = TapPoint(PointOf(&element(id).gameObject()));
        Frames(1);
        return outcome;
    }
    // On a missing text the result names the path, so the failed comparison says what was not
    // found.
    std::string Text(const std::string& path) {
        engine::GameObject* object = eng().scenes().Find(kDetails + path);
        const engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<no text at " + path + ">";
    }
    // Also false when a parent is hidden, so a row inside a closed panel does not count as shown.
    bool Shown(const std::string& path) {
        engine::GameObject* object = eng().scenes().Find(kDetails + path);
        return object && object->activeInHierarchy();
    }
    int Level(int id) { return data().GetItemLevel(id); }
    engine::Rect Rect(const std::string& path) {
        engine::GameObject* object = eng().scenes().Find(path);
        const auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
        EXPECT_NE(rect, nullptr) << path;
        return rect ? rect->ScreenRect() : engine::Rect{};
    }

    // Not owned; set in SetUp and valid while the game services keep this advert service.
    FakeAdService* ads_ = nullptr;
};

// Of 90 minutes 60 have passed, so 30 are left, and at one gem per five minutes finishing costs 30
// / 5 = 6 gems. The few seconds spent opening the screen do not change that, as the price is
// rounded up.
TEST_F(UpgradePanelTest, NinetyMinutesStartedAnHourAgoLeaveHalfAnHourSixGemsAndOneAdvert) {
    NinetyMinuteStep();
    Prepare(5);
    // The stamp is taken before the clock moves, so the hour counts as time already served.
    data().SetItemStamp(kCoffeeMachine, data().NowStamp());
    data().SaveData();
    ClockForward(60);  // the game was closed for an hour
    OpenLobby();
    OpenUpgrades();
    ASSERT_EQ(TapElement(kCoffeeMachine), engine::TapOutcome::Ui);
    EXPECT_EQ(panel().currentElement.get(), &element(kCoffeeMachine));
    EXPECT_TRUE(panel().isFinishPanelShown());
    EXPECT_FALSE(panel().isPricePanelShown());
    EXPECT_EQ(panel().finishGems(), 6);
    EXPECT_EQ(Text("UpgradeBtnFinishPanel/FinishButton/GemTextFinish"), "6");
    // A few seconds of opening have passed since the hour: 29:5x shows.
    EXPECT_GT(element(kCoffeeMachine).waitTime, 30 * 60 - 10);
    EXPECT_LE(element(kCoffeeMachine).waitTime, 30 * 60);
    // A search from the back limited to position 0 is a prefix check, so the last digit of the
    // seconds may vary.
    EXPECT_EQ(Text("UpgradeBtnFinishPanel/ActiveUpgradePanel/WaitTime").rfind("29:5", 0), 0u);
    EXPECT_EQ(Level(kCoffeeMachine), 1);

    ASSERT_TRUE(panel().isAdvertOffered());
    const int gems = data().Gem();
    ASSERT_EQ(TapDetail("UpgradeBtnFinishPanel/WatchAdButton"), engine::TapOutcome::Ui);
    // The reward need not arrive in the frame of the tap, so up to ten frames are allowed for the
    // level to rise.
    StepUntil([&] { return Level(kCoffeeMachine) == 2; }, 10);
    EXPECT_EQ(ads_->rewardedShows, (std::vector<std::string>{"upgradeTime"}));
    EXPECT_FALSE(UpgradeRunning(eng(), kCoffeeMachine));
    // The advert replaces the gem price, so the gems must be untouched.
    EXPECT_EQ(data().Gem(), gems);
    Frames(2);
    EXPECT_TRUE(panel().isPricePanelShown());
    EXPECT_FALSE(panel().isFinishPanelShown());
}

TEST_F(UpgradePanelTest, BuyingChargesOnceStartsTheClockAndFinishingCostsAGemPerFiveMinutes) {
    Prepare(5);
    OpenLobby();
    OpenUpgrades();
    ASSERT_EQ(TapElement(kCoffeeMachine), engine::TapOutcome::Ui);
    const ItemData* coffee = HotelDataController::Instance(eng())->GetItemDataById(kCoffeeMachine);
    ASSERT_NE(coffee, nullptr);
    // At level 1 the next price is at index 1; after the upgrade, index 2 applies.
    const int price = coffee->upgradePrices[1];
    EXPECT_EQ(panel().coinPrice(), price);
    EXPECT_EQ(Text("UpgradeBtnPanel/UpgradeButton/CoinUpgradePanel/CoinText"),
              std::to_string(price));
    const int coins = data().Coin();
    const int gems = data().Gem();

    // Two taps on Upgrade in one frame: the second lands on what replaced it and buys nothing.
    const engine::Vec2 upgrade =
        PointOf(eng().scenes().Find(kDetails + std::string("UpgradeBtnPanel/UpgradeButton")));
    // The point was taken before the first tap, because the button may be gone afterwards.
    TapPoint(upgrade);
    TapPoint(upgrade);
    Frames(1);
    // Exactly one price is missing, which shows that the second tap did not charge again.
    EXPECT_EQ(data().Coin(), coins - price);
    EXPECT_EQ(data().Gem(), gems);
    EXPECT_TRUE(UpgradeRunning(eng(), kCoffeeMachine));
    EXPECT_TRUE(panel().isFinishPanelShown());
    EXPECT_EQ(Level(kCoffeeMachine), 1);

    // The step's minutes pass on the wall clock while the screen stays open.
    const double step = UpgradeDurationSeconds(eng(), kCoffeeMachine);
    // One gem per 300 seconds begun: a step of 600 seconds costs 2 gems, one of 601 would cost 3.
    EXPECT_EQ(panel().finishGems(), static_cast<int>(std::ceil(step / 300)));
    Seconds(2);  // the press lock passes
    EXPECT_EQ(Level(kCoffeeMachine), 1);
    ASSERT_EQ(TapDetail("UpgradeBtnFinishPanel/FinishButton"), engine::TapOutcome::Ui);
    // Two seconds have been waited by now. With a step of 600 seconds, 598 / 300 still rounds up
    // to 2 gems.
    EXPECT_EQ(data().Gem(), gems - static_cast<int>(std::ceil((step - 2) / 300)));
    EXPECT_EQ(Level(kCoffeeMachine), 2);
    EXPECT_FALSE(UpgradeRunning(eng(), kCoffeeMachine));
    // Finishing costs gems alone, so the coins stay where the purchase left them.
    EXPECT_EQ(data().Coin(), coins - price);
    Seconds(0.1);
    EXPECT_TRUE(panel().isPricePanelShown());
    EXPECT_EQ(panel().coinPrice(), coffee->upgradePrices[2]);
}

TEST_F(UpgradePanelTest, ShortOfCoinsOpensTheNoCoinPanelAndShortOfGemsTheShop) {
    // 100 coins are less than the first price, and with no gems the second half can test the gem
    // shortage.
    Prepare(5, 100, 0);
    OpenLobby();
    OpenUpgrades();
    ASSERT_EQ(TapElement(kCoffeeMachine), engine::TapOutcome::Ui);
    ASSERT_EQ(TapDetail("UpgradeBtnPanel/UpgradeButton"), engine::TapOutcome::Ui);
    ASSERT_NE(panel().noCoinPanel(), nullptr);
    // The panel asks for the difference alone: a price of 300 with 100 coins in hand would give a
    // lack of 200.
    EXPECT_EQ(panel().noCoinPanel()->coinLack(), panel().coinPrice() - 100);
    EXPECT_EQ(data().Coin(), 100);
    EXPECT_FALSE(UpgradeRunning(eng(), kCoffeeMachine));

    // The top step asks gems too: without them the shop opens and nothing is spent.
    data().SetItemLevel(kCoffeeMachine, 4);
    // Plenty of coins leaves gems as the one thing missing.
    data().SetCoin(100000);
    ASSERT_EQ(
        TapPoint(PointOf(panel().noCoinPanel()->gameObject().FindChild("Window/CloseButton"))),
        engine::TapOutcome::Ui);
    // The panel removes itself after its closing time, and the screen's pointer to it must then be
    // null.
    Seconds(NoCoinPanel::kCloseSeconds + 0.05);
    EXPECT_EQ(panel().noCoinPanel(), nullptr);
    // The level was changed behind the screen's back, so the item is tapped again before its new
    // prices are read.
    ASSERT_EQ(TapElement(kCoffeeMachine), engine::TapOutcome::Ui);
    ASSERT_GT(panel().gemPrice(), 0);
    EXPECT_TRUE(Shown("UpgradeBtnPanel/UpgradeButton/GemUpgradePanel"));
    ASSERT_EQ(TapDetail("UpgradeBtnPanel/UpgradeButton"), engine::TapOutcome::Ui);
    EXPECT_TRUE(panel().lackedGems());
    EXPECT_EQ(panel().shopOpenings(), 1);
    // Coins must not be taken when the gems are short: the purchase is all or nothing.
    EXPECT_EQ(data().Coin(), 100000);
    EXPECT_FALSE(UpgradeRunning(eng(), kCoffeeMachine));
}

TEST_F(UpgradePanelTest, TheLastLevelShowsMaxAndSellsNothing) {
    Prepare(5);
    // Level 5 is the coffee machine's last, so there is no next price or duration to show.
    data().SetItemLevel(kCoffeeMachine, 5);
    OpenLobby();
    OpenUpgrades();
    ASSERT_EQ(TapElement(kCoffeeMachine), engine::TapOutcome::Ui);
    EXPECT_TRUE(panel().isMax());
    EXPECT_EQ(Text("UpgradeBtnPanel/UpgradeButton/CoinUpgradePanel/CoinText"), "Max");
    EXPECT_EQ(Text("UpgradeBtnPanel/Duration"), "");
    EXPECT_FALSE(Shown("UpgradeBtnPanel/UpgradeButton/CoinUpgradePanel/CoinIcon"));
    const int coins = data().Coin();
    // The outcome of the tap is left open; what matters is that no coins go and no clock starts.
    TapDetail("UpgradeBtnPanel/UpgradeButton");
    EXPECT_EQ(data().Coin(), coins);
    EXPECT_FALSE(UpgradeRunning(eng(), kCoffeeMachine));
}

TEST_F(UpgradePanelTest, TheCoffeeMachineShowsItsSlotsThenItsFallingWorkTime) {
    Prepare(5);
    // At level 2 the left value is level 2's and the right one is level 3's: slots stay at 3, work
    // time falls from 5.4 to 4.8.
    data().SetItemLevel(kCoffeeMachine, 2);
    OpenLobby();
    OpenUpgrades();
    ASSERT_EQ(TapElement(kCoffeeMachine), engine::TapOutcome::Ui);
    EXPECT_EQ(Text("Stat_0/Label"), "Slot");
    EXPECT_EQ(Text("Stat_0/CurrentValue"), "3");
    EXPECT_EQ(Text("Stat_0/UpgradeValue"), "3");
    EXPECT_EQ(Text("Stat_1/Label"), "Work time");
    EXPECT_EQ(Text("Stat_1/CurrentValue"), "5.4");
    EXPECT_EQ(Text("Stat_1/UpgradeValue"), "4.8");
    EXPECT_FALSE(Shown("Stat_2"));
    // The falling work time draws its upgrade bar mirrored, the rising slots do not.
    const auto tipScale = [&](int row) {
        return panel()
            .upgradeBar[static_cast<std::size_t>(row)]
            ->gameObject()
            .child(0)
            .transform()
            .localScale()
            .x;
    };
    // A negative horizontal scale mirrors the bar's tip, so the sign alone tells the two
    // directions apart.
    EXPECT_LT(tipScale(1), 0);
    EXPECT_GT(tipScale(0), 0);
}

TEST_F(UpgradePanelTest, TheFirstLevelOfAHotelSelectsNothing) {
    Prepare(5);
    OpenLobby();
    // Set after the lobby has opened and before the upgrade screen does, so the screen takes hotel
    // 2 from the current level.
    levels().currentLevel = levels().GetLevelData(2, 1);
    OpenUpgrades();
    EXPECT_EQ(panel().currentWorldIndex, 2);
    EXPECT_EQ(panel().currentElement.get(), nullptr);
    EXPECT_FALSE(panel().isPricePanelShown());
    EXPECT_FALSE(panel().isFinishPanelShown());
    EXPECT_FALSE(Shown("Stat_0"));
    // Checks the buttons too, since one could stay highlighted although the panel has no current
    // element.
    EXPECT_TRUE(
        std::none_of(panel().elements.begin(), panel().elements.end(),
                     [](const engine::Ref<UpgradeElement>& e) { return e && e->isSelected(); }));
}

TEST_F(UpgradePanelTest, ARecommendationIsGuidedToOnceAndCloseReturnsToThePlayPanel) {
    Prepare(4);  // level 5 recommends the coffee machine at level 2
    OpenLobby();
    // A copy, not a reference, because the list grows when the screen opens.
    const std::vector<std::int32_t> before = data().gameData->tutorialsData;
    OpenUpgrades();
    EXPECT_EQ(panel().tutorialItem(), kCoffeeMachine);
    EXPECT_TRUE(panel().tutorialMark->activeSelf());
    EXPECT_EQ(panel().currentElement.get(), &element(kCoffeeMachine));
    EXPECT_TRUE(element(kCoffeeMachine).isSelected());
    // The marker is the item id plus the recommended level, here 1802 + 2 = 1804. Its presence in
    // the save is what keeps the guide from showing again.
    const auto marker = kCoffeeMachine + 2;
    EXPECT_EQ(std::count(data().gameData->tutorialsData.begin(),
                         data().gameData->tutorialsData.end(), marker),
              1);

    ASSERT_EQ(TapPath(std::string(kState) + "/UpgradePanel/Window/CloseButton"),
              engine::TapOutcome::Ui);
    EXPECT_EQ(SubState(), "UpgradePanelState");  // the close waits its quarter second
    Seconds(UpgradePanelState::kCloseSeconds + 0.05);
    EXPECT_EQ(SubState(), "EmptyState");  // four levels passed: the play button loads directly

    Seconds(1);  // the lobby's button takes a second press a second after the first
    OpenUpgrades();
    EXPECT_EQ(panel().tutorialItem(), 0);
    EXPECT_FALSE(panel().tutorialMark->activeSelf());
    // The machine is still selected on the second visit, but without the guide mark.
    EXPECT_EQ(panel().currentElement.get(), &element(kCoffeeMachine));
    EXPECT_EQ(std::count(data().gameData->tutorialsData.begin(),
                         data().gameData->tutorialsData.end(), marker),
              1);
    // Two visits add one entry in total, so neither a repeat nor another marker was written.
    EXPECT_EQ(data().gameData->tutorialsData.size(), before.size() + 1);
}

TEST_F(UpgradePanelTest, WithFiveLevelsPassedCloseOpensThePlayPanel) {
    // One level more than in the test above, which is enough for the close to lead to the play
    // panel instead of the empty state.
    Prepare(5);
    OpenLobby();
    OpenUpgrades();
    ASSERT_EQ(TapPath(std::string(kState) + "/UpgradePanel/Window/CloseButton"),
              engine::TapOutcome::Ui);
    Seconds(UpgradePanelState::kCloseSeconds + 0.05);
    EXPECT_EQ(SubState(), "PlayPanelState");
}

TEST_F(UpgradePanelTest, OnAnUprightScreenTheGridSitsAboveTheDetailsInColumnsThatFit) {
    // The size is set before the lobby loads, so the screen is laid out upright from the start.
    eng().system<engine::Screen>().SetSize(720, 1280);
    Prepare(5);
    OpenLobby();
    OpenUpgrades();
    const std::string window = std::string(kState) + "/UpgradePanel/Window/";
    const engine::Rect grid = Rect(window + "Grid/Viewport");
    const engine::Rect details = Rect(window + "Details");
    // Screen y grows downwards here, so the grid's lower edge must not pass the top of the
    // details.
    EXPECT_LE(grid.yMax(), details.y);
    EXPECT_GT(details.width, grid.width * 0.9f);
    // Every button of a row lies inside the grid's width, four to a row.
    int firstRow = 0;
    for (const engine::Ref<UpgradeElement>& e : panel().elements) {
        const engine::Rect button =
            e->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GE(button.x, grid.x);
        EXPECT_LE(button.xMax(), grid.xMax());
        // Buttons that start within 20 units of the grid's top edge count as the first row.
        firstRow += button.y < grid.y + 20 ? 1 : 0;
    }
    EXPECT_EQ(firstRow, 4);
    // The details still work there: a tap selects the coffee machine and shows its price.
    ASSERT_EQ(TapElement(kCoffeeMachine), engine::TapOutcome::Ui);
    EXPECT_TRUE(panel().isPricePanelShown());
    EXPECT_EQ(Text("Stat_0/Label"), "Slot");
}

TEST_F(UpgradePanelTest, TheNoCoinPanelsPurchaseStartsTheUpgradeOnce) {
    // Too few coins for the price, but enough gems to buy the missing ones.
    Prepare(5, 100, 40);
    OpenLobby();
    OpenUpgrades();
    ASSERT_EQ(TapElement(kCoffeeMachine), engine::TapOutcome::Ui);
    ASSERT_EQ(TapDetail("UpgradeBtnPanel/UpgradeButton"), engine::TapOutcome::Ui);
    NoCoinPanel* noCoin = panel().noCoinPanel();
    ASSERT_NE(noCoin, nullptr);
    // Read before the purchase, because the panel may be gone once it has gone through.
    const int gemsAsked = noCoin->gemsForCoins();
    Frames(30);  // the panel has appeared
    // Opening the panel must not start the upgrade; only the purchase does.
    EXPECT_FALSE(UpgradeRunning(eng(), kCoffeeMachine));
    // Two taps in one frame: the second finds the purchase done and whatever lies under it locked.
    const engine::Vec2 purchase = PointOf(noCoin->gameObject().FindChild("Window/PurchaseButton"));
    ASSERT_EQ(TapPoint(purchase), engine::TapOutcome::Ui);
    TapPoint(purchase);
    Frames(1);
    EXPECT_TRUE(UpgradeRunning(eng(), kCoffeeMachine));
    // The purchase fills up exactly what was lacking and the upgrade spends it all: for a price of
    // 300, 100 + 200 - 300 = 0.
    EXPECT_EQ(data().Coin(), 0);
    // The gems are charged a single time despite the two taps.
    EXPECT_EQ(data().Gem(), 40 - gemsAsked);
    EXPECT_TRUE(panel().isFinishPanelShown());
    EXPECT_EQ(Level(kCoffeeMachine), 1);
}

}  // namespace
}  // namespace velmora::testing
