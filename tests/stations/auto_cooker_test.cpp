#include "stations/auto_cooker.hpp"

#include <gtest/gtest.h>

#include "stations/station_test.hpp"
#include "stations/take_away_machine.hpp"

namespace velmora::testing {
namespace {

constexpr int kId = 50;
constexpr int kDough = 100;
constexpr int kBread = 200;
constexpr double kCook = 3;  // seconds of cooking at every level

class AutoCookerTest : public StationTest {
protected:
    AutoCookerTest() {
        Machine(kId, 1, {kCook, kCook, kCook}, {1, 2, 3});
        SetLevel(kId, 3);
        AddTemplates({Item(kDough), Item(kBread)});
        cooker_ = &AddStation<AutoCooker>("Oven", kId, {400, 300}, {400, 400}, [](AutoCooker& c) {
            c.itemId = kBread;
            c.conditionItemId = kDough;
            c.spawnsPos = BuildPlaceSets(c.gameObject(), {1, 2, 3}, kUnit);
        });
        pickUp_ = &AddStation<TakeAwayMachine>(
            "OvenPickUp", 0, {800, 300}, {800, 400}, [this](TakeAwayMachine& t) {
                t.productionMachineGO = engine::Ref<engine::GameObject>(cooker_->gameObject());
            });
        Frames(1);
        PlayLevel();
    }

    int Stock() const { return cooker_->Report().stock; }
    // Gives the clerk a load, taps the cooker and steps until cooking starts.
    void Load() {
        GiveClerk(kDough);
        Tap(*cooker_);
        ASSERT_GT(FramesUntil([&] { return cooker_->cooking(); }), 0);
    }
    // Picks one portion up at the pick-up point with a free left hand.
    Food* PickUp() {
        clerk_->RemoveItem(kBread);
        Tap(*pickUp_);
        EXPECT_GT(FramesUntil([&] { return HandItem(AssistantCharacter::kLeft) == kBread; }), 0);
        return clerk_->handItems[AssistantCharacter::kLeft].get();
    }

    AutoCooker* cooker_ = nullptr;
    TakeAwayMachine* pickUp_ = nullptr;
};

TEST_F(AutoCookerTest, ABatchFillsTheLevelsPlacesAndIsPickedUpOldestFirst) {
    Load();
    EXPECT_FALSE(clerk_->HaveItem(kDough));
    EXPECT_TRUE(cooker_->isWorkDone());  // the clerk is free while it cooks
    const int cook = FramesIn(kCook);
    const int frames = FramesUntil([&] { return Stock() > 0; }, cook + 10);
    EXPECT_GE(frames, cook - 1);
    EXPECT_LE(frames, cook + 1);
    ASSERT_EQ(Stock(), 3);
    EXPECT_EQ(cooker_->state, MachineStates::Completed);

    // Only the third set is shown, and portion k lies on its place k.
    EXPECT_EQ(cooker_->currentSpawnPos(), cooker_->spawnsPos[2]);
    EXPECT_FALSE(cooker_->spawnsPos[0]->activeSelf());
    EXPECT_FALSE(cooker_->spawnsPos[1]->activeSelf());
    EXPECT_TRUE(cooker_->spawnsPos[2]->activeSelf());
    const std::vector<engine::Ref<Food>> made = cooker_->activeFoods();
    for (std::size_t k = 0; k < made.size(); ++k) {
        EXPECT_EQ(made[k]->gameObject().parent(), &cooker_->spawnsPos[2]->child(k));
    }

    EXPECT_EQ(PickUp(), made[0].get());
    EXPECT_EQ(PickUp(), made[1].get());
    // A portion still waits: a new load is refused and costs nothing.
    GiveClerk(kDough);
    Tap(*cooker_);
    Seconds(2);
    EXPECT_FALSE(cooker_->cooking());
    EXPECT_TRUE(clerk_->HaveItem(kDough));
    clerk_->RemoveItem(kDough);

    EXPECT_EQ(PickUp(), made[2].get());
    EXPECT_EQ(Stock(), 0);
    Load();
    EXPECT_EQ(cooker_->state, MachineStates::Working);
}

TEST_F(AutoCookerTest, TheMagicHatOnAnIdleCookerGivesAFullBatchWithoutALoad) {
    cooker_->CompleteWork();
    EXPECT_EQ(Stock(), 3);
    EXPECT_EQ(cooker_->state, MachineStates::Completed);
}

TEST_F(AutoCookerTest, TheMagicHatDuringCookingGivesExactlyOneBatch) {
    Load();
    Seconds(kCook / 3);
    EXPECT_EQ(Stock(), 0);
    cooker_->CompleteWork();
    EXPECT_FALSE(cooker_->cooking());
    EXPECT_EQ(Stock(), 3);
    PickUp();
    ASSERT_EQ(Stock(), 2);
    // The cooking the hat cut short never ends with a second batch.
    Seconds(2 * kCook);
    EXPECT_EQ(Stock(), 2);
    EXPECT_EQ(cooker_->state, MachineStates::Completed);
}

TEST_F(AutoCookerTest, BatchesNeverExceedThePlacesTheLevelOffers) {
    Machine(kId, 1, {kCook, kCook, kCook}, {1, 2, 5});
    SetLevel(kId, 3);
    AutoCooker& cooker =
        AddStation<AutoCooker>("BigOven", kId, {400, 500}, {400, 600}, [](AutoCooker& c) {
            c.itemId = kBread;
            c.spawnsPos = BuildPlaceSets(c.gameObject(), {1, 2, 3}, kUnit);
        });
    Frames(1);
    EXPECT_EQ(cooker.maxFood, 3);
    cooker.CompleteWork();
    EXPECT_EQ(cooker.Report().stock, 3);
}

}  // namespace
}  // namespace velmora::testing
