#include "screens/economy/reward_panel.hpp"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "core/game.hpp"
#include "data/boost_type.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/sprite_catalog.hpp"
#include "screens/economy/daily_reward.hpp"
#include "screens/economy/reward_test.hpp"

namespace velmora::testing {
namespace {

constexpr const char* kClaim = "States/RewardState/Buttons/ClaimButton";
constexpr const char* kWatchAd = "States/RewardState/Buttons/WatchAdButton";
constexpr std::int32_t kSpeed = static_cast<std::int32_t>(BoostType::MoveSpeed);
constexpr std::int32_t kDouble = static_cast<std::int32_t>(BoostType::DoubleCoin);

Pack MakePack(std::int32_t gem, std::int32_t coin, std::int32_t heartSeconds,
              std::vector<std::int32_t> items = {}, std::vector<std::int32_t> amounts = {}) {
    Pack pack;
    pack.id = "test_bundle";
    pack.gem = gem;
    pack.coin = coin;
    pack.unlimitedHeartTime = heartSeconds;
    pack.items = std::move(items);
    pack.amounts = std::move(amounts);
    return pack;
}

class RewardPanelTest : public RewardTest {
protected:
    // A panel of the daily reward's kind: no box animation, the advert offered.
    void Open(Pack pack, bool canShowAds = true, std::function<void()> onClose = {}) {
        RewardPanel::Spawn(eng(), std::move(pack), false, std::move(onClose), true, canShowAds,
                           "x2Lobby", 2);
        UntilRewardsShow();
    }
    int Boosts(std::int32_t id) { return data().GetBoostQuantity(id); }
};

// The elements go into one row up to four, into two from five (the first half in row 0, row 1
// led by the element at n/2); the first of each row shows no plus sign; a boost of amount 0 shows
// nothing and is credited nothing.
TEST_F(RewardPanelTest, RewardsAreLaidOutInOneRowUpToFourAndTwoRowsFromFive) {
    struct Case {
        Pack pack;
        std::vector<int> row0;
        std::vector<int> row1;
    };
    const std::vector<Case> cases = {
        {MakePack(5, 300, 600, {kSpeed, kDouble}, {1, 2}), {0, 7}, {6, 1, 3}},
        {MakePack(5, 300, 600, {kSpeed}, {1}), {0, 7, 6, 1}, {}},
        {MakePack(5, 0, 0, {kSpeed}, {0}), {0}, {}},
        {MakePack(0, 0, 0, {kSpeed, kDouble, 2000000, 4000000, 5000000}, {1, 1, 1, 1, 1}),
         {1, 3},
         {2, 4, 5}},
    };
    for (const Case& c : cases) {
        Open(c.pack);
        RewardPanel& shown = *panel();
        EXPECT_EQ(shown.RowSlots(0), c.row0);
        EXPECT_EQ(shown.RowSlots(1), c.row1);
        for (int slot = 0; slot < kPackSlots; ++slot) {
            const bool leads = (!c.row0.empty() && slot == c.row0.front()) ||
                               (!c.row1.empty() && slot == c.row1.front());
            const bool inRow = std::count(c.row0.begin(), c.row0.end(), slot) +
                                   std::count(c.row1.begin(), c.row1.end(), slot) >
                               0;
            EXPECT_EQ(shown.ShownAmount(slot).empty(), !inRow) << "slot " << slot;
            if (inRow) {
                EXPECT_EQ(shown.PlusSignShown(slot), !leads) << "slot " << slot;
            }
        }
        // Each boost is credited by its own amount, the one of amount 0 by nothing.
        std::vector<int> before;
        for (const std::int32_t id : c.pack.items) {
            before.push_back(Boosts(id));
        }
        ASSERT_EQ(TapAtObject(kClaim), engine::TapOutcome::Ui);
        Frames(2);
        ASSERT_EQ(panel(), nullptr);
        for (std::size_t k = 0; k < c.pack.items.size(); ++k) {
            EXPECT_EQ(Boosts(c.pack.items[k]), before[k] + c.pack.amounts[k]) << c.pack.items[k];
        }
    }
}

// The advert doubles once: 600 s of unlimited energy shows 10m, then 20m, and Claim credits 1200 s,
// with the gems and the boosts doubled as well.
TEST_F(RewardPanelTest, AnAdvertWatchedDoublesTheShownAndCreditedBundleOnce) {
    const int gems = data().Gem();
    const int speed = Boosts(kSpeed);
    Open(MakePack(7, 0, 600, {kSpeed}, {1}));
    EXPECT_EQ(panel()->ShownAmount(kHeartSlot), "10m");
    EXPECT_EQ(panel()->ShownAmount(kGemSlot), "x7");
    ASSERT_TRUE(panel()->isAdOffered());
    ASSERT_EQ(TapAtObject(kWatchAd), engine::TapOutcome::Ui);
    EXPECT_FALSE(panel()->isAdOffered());
    EXPECT_EQ(ads_->rewardedShows, std::vector<std::string>{"x2Lobby"});
    EXPECT_EQ(panel()->multiplier(), 1);  // the network answers on a later frame
    StepUntil([&] { return panel()->multiplier() == 2; }, 10);
    EXPECT_EQ(panel()->ShownAmount(kHeartSlot), "20m");
    EXPECT_EQ(panel()->ShownAmount(kGemSlot), "x14");
    EXPECT_EQ(panel()->ShownAmount(1), "x2");
    EXPECT_EQ(data().UnlimitedHeartDuration(), 0);  // nothing credited before the claim
    ASSERT_EQ(TapAtObject(kClaim), engine::TapOutcome::Ui);
    Frames(1);
    EXPECT_EQ(data().UnlimitedHeartDuration(), 1200);
    EXPECT_EQ(data().Gem(), gems + 14);
    EXPECT_EQ(Boosts(kSpeed), speed + 2);
    EXPECT_EQ(ads_->rewardedShows.size(), 1u);
}

// An advert closed early (or failing) gives nothing: x1 stays, the offer is gone and Claim still
// credits the plain bundle.
TEST_F(RewardPanelTest, AnAdvertClosedWithoutRewardKeepsTheSingleBundle) {
    for (const AdResult outcome : {AdResult::Closed, AdResult::Failed}) {
        const int coins = data().Coin();
        ads_->outcome = outcome;
        Open(MakePack(0, 250, 0));
        ASSERT_EQ(TapAtObject(kWatchAd), engine::TapOutcome::Ui);
        Frames(5);
        EXPECT_EQ(panel()->multiplier(), 1);
        EXPECT_EQ(panel()->ShownAmount(kCoinSlot), "x250");
        EXPECT_FALSE(panel()->isAdOffered());
        ASSERT_EQ(TapAtObject(kClaim), engine::TapOutcome::Ui);
        Frames(1);
        EXPECT_EQ(data().Coin(), coins + 250);
    }
}

// No advert button when the caller does not allow one or none is ready; Claim moves to the middle.
TEST_F(RewardPanelTest, TheAdvertIsOfferedOnlyWhenAllowedAndReady) {
    struct Case {
        bool allowed;
        bool ready;
        bool offered;
    };
    for (const Case c :
         {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        ads_->rewardedReady = c.ready;
        Open(MakePack(3, 0, 0), c.allowed);
        EXPECT_EQ(panel()->isAdOffered(), c.offered);
        const auto* claim =
            panel()->gameObject().FindChild(kClaim)->GetComponent<engine::RectTransform>();
        EXPECT_EQ(claim->anchoredPosition.x == 0, !c.offered);
        ASSERT_EQ(TapAtObject(kClaim), engine::TapOutcome::Ui);
        Frames(1);
    }
    EXPECT_TRUE(ads_->rewardedShows.empty());
}

// Two Claim taps in one frame credit once and close once; the close action runs once, and one
// that throws does not keep the panel open. The claim publishes the data change and sends the
// flying icons off (4 gems, 13 coins), the last of which (the thirteenth coin) lands 2.44 s later.
TEST_F(RewardPanelTest, ClaimCreditsOnceUnderADoublePressAndClosesEvenWhenTheCloseActionThrows) {
    const int gems = data().Gem();
    const int coins = data().Coin();
    int closes = 0;
    Open(MakePack(9, 120, 0), true, [&closes] {
        ++closes;
        throw std::runtime_error("caller failed");
    });
    ASSERT_EQ(TapAtObject(kClaim), engine::TapOutcome::Ui);
    EXPECT_EQ(TapAtObject(kClaim), engine::TapOutcome::Ui);
    EXPECT_EQ(data().Gem(), gems + 9);
    EXPECT_EQ(data().Coin(), coins + 120);
    EXPECT_EQ(closes, 1);
    engine::GameObject* effect = eng().scenes().Find(RewardPanel::kEffectName);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->childCount(), 4u + 13u);
    Frames(1);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(data().Gem(), gems + 9);
    EXPECT_EQ(closes, 1);
    Seconds(1);
    EXPECT_NE(eng().scenes().Find(RewardPanel::kEffectName), nullptr);
    Seconds(1.3);
    EXPECT_NE(eng().scenes().Find(RewardPanel::kEffectName), nullptr);
    Seconds(0.3);
    EXPECT_EQ(eng().scenes().Find(RewardPanel::kEffectName), nullptr);
}

// The level-box panel, which covers the screen: nothing for 100 ms, the closed box of its skin
// for 2.5 s, then open, and the rewards half a second later; skins 1 and 2 are different pictures.
TEST_F(RewardPanelTest, TheBoxPanelShowsTheClosedBoxOfItsSkinThenOpensIntoTheRewards) {
    for (const int skin : {1, 2}) {
        RewardPanel::Spawn(eng(), MakePack(4, 0, 0), true, {}, true, true, "x2Lobby", skin);
        Frames(5);  // 83 ms
        ASSERT_NE(panel(), nullptr);
        EXPECT_FALSE(panel()->isBuilt());
        Seconds(0.1);
        ASSERT_TRUE(panel()->isBuilt());
        EXPECT_EQ(panel()->boxSkin(), std::to_string(skin));
        const auto* box = panel()
                              ->gameObject()
                              .FindChild("States/BoxState/LootBox")
                              ->GetComponent<engine::Image>();
        EXPECT_EQ(box->sprite, "loot_box_" + std::to_string(skin));
        Seconds(2.2);
        EXPECT_FALSE(panel()->isBoxOpen());
        Seconds(0.3);
        EXPECT_TRUE(panel()->isBoxOpen());
        EXPECT_EQ(box->sprite, "loot_box_" + std::to_string(skin) + "_open");
        EXPECT_FALSE(panel()->isShowingRewards());
        Seconds(0.5);
        EXPECT_TRUE(panel()->isShowingRewards());
        // The panel covers the screen: the splash screen's Play under it takes no tap.
        EXPECT_EQ(TapAtObject("SplashCanvas/PlayButton"), engine::TapOutcome::Ui);
        Frames(10);
        EXPECT_FALSE(SceneController::Instance(eng())->isChanging());
        EXPECT_EQ(ActiveScene(), "Splash");
        ASSERT_EQ(TapAtObject(kClaim), engine::TapOutcome::Ui);
        Frames(1);
    }
}

// A panel only showing what its caller credited pays nothing, also when it goes unclaimed.
TEST_F(RewardPanelTest, APanelThatOnlyShowsCreditsNothing) {
    const int gems = data().Gem();
    RewardPanel::Spawn(eng(), MakePack(30, 0, 0), false, {}, false, false, "default", 2);
    UntilRewardsShow();
    EXPECT_EQ(panel()->ShownAmount(kGemSlot), "x30");
    ASSERT_EQ(TapAtObject(kClaim), engine::TapOutcome::Ui);
    Frames(1);
    EXPECT_EQ(data().Gem(), gems);
}

// Quitting while a level-box panel is open and unclaimed credits its bundle once, with the
// multiplier reached so far: the next run finds it in the save.
TEST_F(RewardPanelTest, QuittingWithTheBoxPanelOpenCreditsTheBundleOnceWithTheMultiplierReached) {
    const int gems = data().Gem();
    RewardPanel::Spawn(eng(), MakePack(11, 0, 900), true, {}, true, true, "x2Lobby", 2);
    UntilRewardsShow();
    ASSERT_EQ(TapAtObject(kWatchAd), engine::TapOutcome::Ui);
    StepUntil([&] { return panel()->multiplier() == 2; }, 10);
    EXPECT_EQ(data().Gem(), gems);
    game_.reset();  // the application quits

    game_ = std::make_unique<Game>(TestOptions(dir_.path()));
    BootToSplash();
    EXPECT_EQ(data().Gem(), gems + 22);
    EXPECT_EQ(data().UnlimitedHeartDuration(), 1800);
    EXPECT_EQ(panel(), nullptr);
}

// Unlimited energy granted while some still runs adds to what is left now: the time already run
// down since its stamp is charged first, never given back by the restamp.
TEST_F(RewardPanelTest, UnlimitedEnergyGrantedWhileRunningAddsToWhatIsLeft) {
    data().SetUnlimitedHeartDuration(1000);
    auto& clock = *eng().manualClock();
    clock.SetUtc(clock.UtcNow().AddSeconds(400));
    Open(MakePack(0, 0, 600), false);
    ASSERT_EQ(TapAtObject(kClaim), engine::TapOutcome::Ui);
    Frames(1);
    EXPECT_EQ(data().UnlimitedHeartDuration(), 600 + 600);
    EXPECT_NEAR(data().gameData->unlimitedHeartTimeStamp, data().NowStamp(), 1.0);
}

// Every picture the reward pop-ups show is one the renderer can draw.
TEST_F(RewardPanelTest, EveryPictureOfTheRewardPopUpsIsInTheArtList) {
    std::string error;
    const auto sprites = engine::SpriteCatalog::Read(eng().assets(), error);
    ASSERT_TRUE(sprites.has_value()) << error;
    RewardPanel::Spawn(eng(), MakePack(1, 1, 60, {kSpeed}, {1}), true, {}, true, true, "x2Lobby",
                       1);
    DailyRewardController::Spawn(eng());
    Seconds(4);
    std::vector<std::string> names;
    for (const char* root : {RewardPanel::kObjectName, DailyRewardController::kObjectName}) {
        engine::GameObject* object = eng().scenes().Find(root);
        ASSERT_NE(object, nullptr) << root;
        for (const engine::Image* image : object->GetComponentsInChildren<engine::Image>(true)) {
            names.push_back(image->sprite);
        }
    }
    for (const char* sprite : {"loot_box_1", "loot_box_1_open", "loot_box_2", "loot_box_2_open"}) {
        names.emplace_back(sprite);
    }
    for (int slot = 0; slot < kPackSlots; ++slot) {
        names.emplace_back(PackSlotIcon(slot));
    }
    EXPECT_GT(names.size(), 40u);
    for (const std::string& name : names) {
        EXPECT_TRUE(name.empty() || sprites->count(name) > 0) << name;
    }
}

}  // namespace
}  // namespace velmora::testing
