/*
 * Checks a pick-up point that hands out what another station makes. Place() puts a tea machine on
 * the left and the pick-up on the right, linked only by the machine's game object, and the tests
 * stock the machine directly through CompleteWork() rather than wait for it to brew. A tap on the
 * pick-up then sends the clerk there, and the outcome is read from the clerk's tasks, hands,
 * position and bubbles. Stations are placed before any level message is published.
 */
#include "stations/take_away_machine.hpp"

#include <gtest/gtest.h>

#include "stations/station_test.hpp"
#include "stations/water_manual_machine.hpp"

namespace velmora::testing {
namespace {

constexpr int kId = 80;
constexpr int kTea = 320;
constexpr int kCake = 330;

class TakeAwayMachineTest : public StationTest {
protected:
    TakeAwayMachineTest() { AddTemplates({Item(kTea), Item(kCake)}); }

    // A tea machine unlocked from level `unlock` and its pick-up point.
    void Place(int unlock) {
        // Room for two items at each of the five levels, yet one CompleteWork() is expected to add
        // one item, not two: the cases below count stock by calls.
        Machine(kId, unlock, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2});
        producer_ = &AddStation<WaterManualMachine>(
            "TeaMachine", kId, {400, 300}, {400, 400}, [](WaterManualMachine& m) {
                m.itemId = kTea;
                m.spawnsPos = BuildPlaceSets(m.gameObject(), {2, 2, 2, 2, 2}, kUnit);
            });
        pickUp_ = &AddStation<TakeAwayMachine>(
            "TeaPickUp", 0, {800, 300}, {800, 400}, [this](TakeAwayMachine& t) {
                // Set before the station wakes, so the machine must already exist: producer_ is
                // assigned by the call above.
                t.productionMachineGO = engine::Ref<engine::GameObject>(producer_->gameObject());
            });
    }
    // Tasks the clerk has, the one it carries out included.
    int Tasks() const {
        int tasks = clerk_->activeCommand() ? 1 : 0;
        for (int slot = 0; slot < clerk_->capacity(); ++slot) {
            tasks += clerk_->commandAt(slot) ? 1 : 0;
        }
        return tasks;
    }

    WaterManualMachine* producer_ = nullptr;
    TakeAwayMachine* pickUp_ = nullptr;
};

TEST_F(TakeAwayMachineTest, FindsItsProducerOnTheProducersObject) {
    Place(1);
    // Only the game object was set in Place(); the station on it is looked up from there, with no
    // level message needed.
    EXPECT_EQ(pickUp_->producer(), producer_);
    EXPECT_EQ(pickUp_->productionMachine.get(), producer_);
}

struct Feedback {
    const char* name;
    int stock;      // items on the producer
    int handsFull;  // items the clerk carries
    BubbleType bubble;
    int bubbleItem;  // the item the bubble shows
};

class TakeAwayFeedbackTest : public TakeAwayMachineTest,
                             public ::testing::WithParamInterface<Feedback> {};

TEST_P(TakeAwayFeedbackTest, ShowsWhyNothingWasTaken) {
    const Feedback& c = GetParam();
    Place(1);
    PlayLevel();
    for (int i = 0; i < c.stock; ++i) {
        producer_->CompleteWork();
    }
    for (int i = 0; i < c.handsFull; ++i) {
        GiveClerk(kCake);
    }
    Tap(*pickUp_);
    // Missing stock or full hands are found out only when the clerk gets there, so no bubble may
    // follow the tap itself.
    EXPECT_TRUE(clerk_->shownBubbles().empty());
    ASSERT_GT(FramesUntil([&] { return !clerk_->shownBubbles().empty(); }), 0);
    EXPECT_EQ(clerk_->shownBubbles().front().type, c.bubble);
    EXPECT_EQ(clerk_->shownBubbles().front().itemId, c.bubbleItem);
    EXPECT_FALSE(pickUp_->isWorkDone());
    // The clerk is held for a second, then free again; the producer keeps its stock.
    const int held = FramesUntil([&] { return pickUp_->isWorkDone(); });
    // One second is 60 frames, so 59 to 61 may pass.
    EXPECT_GE(held, FramesIn(1) - 1);
    EXPECT_LE(held, FramesIn(1) + 1);
    EXPECT_EQ(producer_->Report().stock, c.stock);
    // An empty hand reads 0; with both hands full the left one must still hold the cake.
    EXPECT_EQ(HandItem(AssistantCharacter::kLeft), c.handsFull > 0 ? kCake : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TakeAwayFeedbackTest,
                         ::testing::Values(Feedback{"Empty", 0, 0, BubbleType::MISSING, kTea},
                                           Feedback{"FullHands", 1, 2, BubbleType::FULLHAND, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Refusal {
    const char* name;
    int unlock;         // the producer's first level (the level played is 1)
    bool levelStarted;  // OnGameStart seen besides OnGamePlay
};

class TakeAwayRefusalTest : public TakeAwayMachineTest,
                            public ::testing::WithParamInterface<Refusal> {};

TEST_P(TakeAwayRefusalTest, RefusesTapsWithoutQueueingOrWalking) {
    const Refusal& c = GetParam();
    Place(c.unlock);
    if (c.levelStarted) {
        PlayLevel();
    } else {
        Publish(VekMessageType::OnGamePlay);
    }
    Tap(*pickUp_);
    EXPECT_EQ(Tasks(), 0);
    // A walk that began late would show within these two seconds.
    Seconds(2);
    EXPECT_EQ(ClerkPosition().x, kClerkHome.x);
    EXPECT_EQ(ClerkPosition().y, kClerkHome.y);
    EXPECT_EQ(HandItem(AssistantCharacter::kLeft), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TakeAwayRefusalTest,
                         ::testing::Values(Refusal{"ProducerLocked", 5, true},
                                           Refusal{"BeforeTheLevelStarts", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TakeAwayMachineTest, AnUnlockedProducersPickUpHandsAnItemOut) {
    Place(1);
    PlayLevel();
    producer_->CompleteWork();
    Tap(*pickUp_);
    // One tap on a stocked pick-up makes two tasks, where a refused tap makes none.
    EXPECT_EQ(Tasks(), 2);
    ASSERT_GT(FramesUntil([&] { return HandItem(AssistantCharacter::kLeft) == kTea; }), 0);
    EXPECT_EQ(producer_->Report().stock, 0);
}

}  // namespace
}  // namespace velmora::testing
