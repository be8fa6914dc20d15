/*
 * Drives a machine that makes one item per work step and checks how its stock grows, stops at
 * capacity and is handed on through a linked pick-up point. Each test calls Place before it
 * touches a station, because both station pointers are null until then. Taps send the clerk to
 * work and frames move time on, while CompleteWork stands for the magic hat and acts without the
 * clerk.
 */
#include "stations/water_manual_machine.hpp"

#include <gtest/gtest.h>

#include "engine/nav/nav_agent.hpp"
#include "stations/station_test.hpp"
#include "stations/take_away_machine.hpp"

namespace velmora::testing {
namespace {

constexpr int kId = 70;
constexpr int kJuice = 310;
constexpr double kStep = 1;  // seconds of one work step at the machine's level

class WaterManualMachineTest : public StationTest {
protected:
    // The same capacity goes into all five level entries and all five place sets, so the stock
    // limit and the number of places agree whatever level is in use. PlayLevel comes last, once
    // both stations exist.
    void Place(int capacity, bool oneItemAtATime = true) {
        const std::vector<std::int32_t> count(5, capacity);
        Machine(kId, 1, {kStep, kStep, kStep, kStep, kStep}, count);
        AddTemplates({Item(kJuice)});
        machine_ = &AddStation<WaterManualMachine>(
            "JuiceMachine", kId, {400, 300}, {400, 400},
            [capacity, oneItemAtATime](WaterManualMachine& m) {
                m.itemId = kJuice;
                m.oneItemAtATime = oneItemAtATime;
                m.spawnsPos = BuildPlaceSets(m.gameObject(), std::vector<int>(5, capacity), kUnit);
            });
        // Added after the machine because the setup reads machine_ to link the pick-up point to
        // it.
        pickUp_ = &AddStation<TakeAwayMachine>(
            "JuicePickUp", 0, {800, 300}, {800, 400}, [this](TakeAwayMachine& t) {
                t.productionMachineGO = engine::Ref<engine::GameObject>(machine_->gameObject());
            });
        PlayLevel();
    }
    int Stock() const { return machine_->Report().stock; }
    bool BubbleShown(BubbleType type) const {
        for (const auto& bubble : clerk_->shownBubbles()) {
            if (bubble.type == type) {
                return true;
            }
        }
        return false;
    }

    WaterManualMachine* machine_ = nullptr;
    TakeAwayMachine* pickUp_ = nullptr;
};

TEST_F(WaterManualMachineTest, CapacityTwoFillsInTwoStepsThenRefusesWithoutWalking) {
    Place(2);
    Tap(*machine_);
    // Each tap is worth one step: the second is kept while the first is worked off, and gives the
    // second item.
    Tap(*machine_);
    ASSERT_GT(FramesUntil([&] { return machine_->stepRunning(); }), 0);
    EXPECT_EQ(Stock(), 0);
    const int step = FramesIn(kStep);
    // The limit leaves ten spare frames so a late item fails the range checks below with a number;
    // one frame of drift is accepted either way.
    const int first = FramesUntil([&] { return Stock() == 1; }, step + 10);
    EXPECT_GE(first, step - 1);
    EXPECT_LE(first, step + 1);
    ASSERT_GT(FramesUntil([&] { return machine_->stepRunning(); }), 0);
    EXPECT_EQ(Stock(), 1);
    const int second = FramesUntil([&] { return Stock() == 2; }, step + 10);
    EXPECT_GE(second, step - 1);
    EXPECT_LE(second, step + 1);
    // An item's index in activeFoods is also its place: the second item, index 1, sits on child 1.
    EXPECT_EQ(machine_->activeFoods()[1]->gameObject().parent(),
              &machine_->currentSpawnPos()->child(1));
    // Kept now so that the item later found in the hand can be compared by identity, not just by
    // its id.
    const engine::Ref<Food> secondMade = machine_->activeFoods()[1];

    // Full: the clerk, elsewhere now, does not walk there and shows the busy bubble.
    clerk_->navAgent->ResetPath();
    // The path is dropped before the warp so that no earlier destination pulls the clerk away from
    // home, which the exact position checks below rely on.
    clerk_->navAgent->Warp({kClerkHome.x, kClerkHome.y});
    Frames(2);
    Tap(*machine_);
    EXPECT_GT(FramesUntil([&] { return BubbleShown(BubbleType::WORKING); }, 30), 0);
    Seconds(1);
    EXPECT_EQ(ClerkPosition().x, kClerkHome.x);
    EXPECT_EQ(ClerkPosition().y, kClerkHome.y);
    EXPECT_EQ(Stock(), 2);

    // The pick-up point hands out the newest item.
    Tap(*pickUp_);
    ASSERT_GT(FramesUntil([&] { return HandItem(AssistantCharacter::kLeft) == kJuice; }), 0);
    EXPECT_EQ(clerk_->handItems[AssistantCharacter::kLeft], secondMade);
    EXPECT_EQ(Stock(), 1);
}

// The hat does not cancel a running step. With room for three, stock goes 0, 1 from the hat, then
// 2 when the step ends a frame later, half a second early.
TEST_F(WaterManualMachineTest, TheMagicHatAddsAtOnceAndTheStepEndsAtItsNextFrameWithAnother) {
    Place(3);
    Tap(*machine_);
    ASSERT_GT(FramesUntil([&] { return machine_->stepRunning(); }), 0);
    Seconds(kStep / 2);
    EXPECT_EQ(Stock(), 0);

    machine_->CompleteWork();
    EXPECT_EQ(Stock(), 1);
    EXPECT_FALSE(machine_->isWorkDone());
    Frames(1);
    EXPECT_EQ(Stock(), 2);
    EXPECT_FALSE(machine_->stepRunning());
    EXPECT_TRUE(machine_->isWorkDone());
    // Two more step lengths would reveal a late third item, which the capacity of three would
    // still admit.
    Seconds(2 * kStep);
    EXPECT_EQ(Stock(), 2);
}

struct HatCase {
    const char* name;
    // When true, one hat adds one item; when false, one hat fills the machine to capacity.
    bool oneItemAtATime;
    int hats;   // CompleteWork calls on an idle machine of capacity 3
    int stock;  // items on it afterwards
};

class WaterManualHatTest : public WaterManualMachineTest,
                           public ::testing::WithParamInterface<HatCase> {};

TEST_P(WaterManualHatTest, TheMagicHatOnAnIdleMachine) {
    const HatCase& c = GetParam();
    Place(3, c.oneItemAtATime);
    for (int i = 0; i < c.hats; ++i) {
        machine_->CompleteWork();
    }
    EXPECT_EQ(Stock(), c.stock);
    // Counts the food objects under the current place set too, so the reported stock cannot drift
    // from what is really there.
    EXPECT_EQ(machine_->currentSpawnPos()->GetComponentsInChildren<Food>().size(),
              static_cast<std::size_t>(c.stock));
}

INSTANTIATE_TEST_SUITE_P(Cases, WaterManualHatTest,
                         ::testing::Values(HatCase{"AddsOne", true, 1, 1},
                                           HatCase{"FillsUp", false, 1, 3},
                                           HatCase{"NeverPastCapacity", true, 5, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaterManualMachineTest, TheLevelEndStopsAStepMidWay) {
    Place(2);
    Tap(*machine_);
    ASSERT_GT(FramesUntil([&] { return machine_->stepRunning(); }), 0);
    Publish(VekMessageType::OnGameEnd);
    // Twice the step's length, so an item from a step that had kept running would have appeared by
    // now.
    Seconds(2 * kStep);
    EXPECT_FALSE(machine_->stepRunning());
    EXPECT_EQ(Stock(), 0);
}

}  // namespace
}  // namespace velmora::testing
