/*
 * Tests a pot that holds a flower until it wilts and the stands the clerk takes flowers from,
 * including their link to a room that orders one. The fixture registers both stations and the
 * items; AddPot() and AddStand() then place them, and tests call PlayLevel() before tapping. A
 * flower moves from stand to the clerk's hand to the pot, and back to an empty stand once it is
 * rotten. Tests follow it through FlowerId(), the station state and the hand contents.
 */
#include <gtest/gtest.h>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "data/boost_type.hpp"
#include "stations/flower_pot_room.hpp"
#include "stations/flower_pot_spawn.hpp"
#include "stations/rest_room_test.hpp"

namespace velmora::testing {
namespace {

constexpr int kPotId = 801;
constexpr int kStandId = 802;
constexpr int kRotten = 301;
constexpr int kPlate = 100;  // any other item, to fill the clerk's hands

class FlowerPotTest : public RestRoomTest {
protected:
    FlowerPotTest() {
        Machine(kPotId, 1, {5, 5});  // the catalogue's work time is not the freshness
        // The last list gives the number of stands in use per level: 2, 3 and 4 for levels 1, 2
        // and 3.
        Machine(kStandId, 1, {1, 1}, {2, 3, 4});
        AddTemplates({Item(kRotten)});
    }

    // A null room gives a pot that stands alone, which is enough for planting and wilting; pass a
    // room to have deliveries to it end up in this pot.
    FlowerPotRoom& AddPot(RestRoom* room) {
        return AddStation<FlowerPotRoom>("Pot", kPotId, {420, 200}, {420, 320},
                                         [room](FlowerPotRoom& pot) {
                                             pot.freshItemId = kFlower;
                                             pot.rottenItemId = kRotten;
                                             pot.room = room;
                                         });
    }
    FlowerPotSpawn& AddStand(int index) {
        const float x = 800 + 100 * static_cast<float>(index);
        return AddStation<FlowerPotSpawn>("Stand_" + std::to_string(index), kStandId, {x, 300},
                                          {x, 400}, [index](FlowerPotSpawn& stand) {
                                              stand.freshItemId = kFlower;
                                              stand.rottenItemId = kRotten;
                                              stand.index = index;
                                          });
    }
    // Plants a flower from the clerk's hand by a tap: the frames until it is in the pot.
    int Plant(FlowerPotRoom& pot) {
        // The pot has to be empty: with a fresh flower already in it the wait would end at once
        // and prove nothing.
        GiveClerk(kFlower);
        Tap(pot);
        return FramesUntil([&] { return pot.HoldsFresh(); });
    }
    int Bubbles(BubbleType type) const {
        int shown = 0;
        // Counts bubbles from the clerk's whole history, so a test expecting 1 also checks that
        // none of that type was shown earlier.
        for (const auto& bubble : clerk_->shownBubbles()) {
            shown += bubble.type == type ? 1 : 0;
        }
        return shown;
    }
    void Deliver(const RestRoom& room) {
        // Sends the delivery straight to the room without a tap or a walk, so a test decides the
        // exact frame on which it arrives. The const_cast is there because Ref takes a non-const
        // component.
        MessageManager::instance(eng())->SendMessage(Message::TryDeliverNonThrowable(
            engine::Ref<engine::Component>(const_cast<RestRoom&>(room)), kFlower));
    }
};

struct FreshnessCase {
    const char* name;
    bool workSpeed;
    double seconds;  // how long a planted flower stays fresh
};

class FlowerPotFreshness : public FlowerPotTest,
                           public ::testing::WithParamInterface<FreshnessCase> {};

TEST_P(FlowerPotFreshness, APlantedFlowerWiltsAfterItsFreshnessAndTheHatRevivesIt) {
    if (GetParam().workSpeed) {
        // Set before the pot is created and the level starts, so the flower's whole freshness runs
        // under the boost.
        levels().boosts = {BoostType::WorkSpeed};
    }
    FlowerPotRoom& pot = AddPot(nullptr);
    PlayLevel();
    ASSERT_GT(Plant(pot), 0);
    EXPECT_EQ(HandItem(0), 0);
    EXPECT_EQ(pot.state, MachineStates::Working);

    // At 60 frames a second the plain case gives 120 frames, so wilting must be seen between 119
    // and 121. The search stops 10 frames later, and a flower that never wilts fails the checks.
    const int fresh = FramesIn(GetParam().seconds);
    const int wilted = FramesUntil([&] { return pot.HoldsRotten(); }, fresh + 10);
    EXPECT_GE(wilted, fresh - 1);
    EXPECT_LE(wilted, fresh + 1);
    // Working here means the pot is occupied, not that the flower is fresh: a wilted flower keeps
    // the state until it is taken out.
    EXPECT_EQ(pot.state, MachineStates::Working);

    // The magic hat: fresh again, with the whole freshness to run.
    pot.CompleteWork();
    EXPECT_TRUE(pot.HoldsFresh());
    // Measured from the revival. If the hat left the old clock running, the flower would wilt
    // again too early.
    const int again = FramesUntil([&] { return pot.HoldsRotten(); }, fresh + 10);
    EXPECT_GE(again, fresh - 1);
    EXPECT_LE(again, fresh + 1);
}

INSTANTIATE_TEST_SUITE_P(Boosts, FlowerPotFreshness,
                         ::testing::Values(FreshnessCase{"Plain", false, 2.0},
                                           FreshnessCase{"WorkSpeedHalvesIt", true, 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowerPotTest, AFlowerBroughtToTheRoomIsPlantedInItsPotAndServesTheOrder) {
    SetOrders({{kFlower}}, 0);
    RestRoom& room = AddRoom();
    FlowerPotRoom& pot = AddPot(&room);
    PlayLevel();
    CustomerController& guest = Guest(1);
    ASSERT_GT(CheckIn(room, guest), 0);
    ASSERT_GT(UntilOrder(room), 0);
    ASSERT_EQ(room.currentActiveOrder, kFlower);

    GiveClerk(kFlower);
    Tap(room);
    // The value -1 stands for no active order, so this waits until the room has accepted the
    // flower.
    ASSERT_GT(FramesUntil([&] { return room.currentActiveOrder == -1; }), 0);
    EXPECT_TRUE(pot.HoldsFresh());
    EXPECT_EQ(HandItem(0), 0);
    EXPECT_TRUE(room.ordersRecord.at(0));

    // Another flower for the occupied pot is refused: the clerk keeps it.
    GiveClerk(kFlower);
    // The pot is still full from the first order. The refusal must leave the flower in the clerk's
    // hand, or it would vanish without being planted.
    Deliver(room);
    EXPECT_EQ(Bubbles(BubbleType::WORKING), 1);
    EXPECT_EQ(HandItem(0), kFlower);
}

TEST_F(FlowerPotTest, ADeliveryWhileThePotsOwnStepRunsIsIgnored) {
    RestRoom& room = AddRoom();
    FlowerPotRoom& pot = AddPot(&room);
    PlayLevel();
    ASSERT_GT(Plant(pot), 0);

    // A fresh flower cannot be taken out: the busy bubble for a second, no walk.
    GiveClerk(kFlower);
    Tap(pot);
    ASSERT_GT(FramesUntil([&] { return !pot.isWorkDone(); }), 0);
    EXPECT_EQ(Bubbles(BubbleType::WORKING), 1);
    Frames(FramesIn(0.5));
    Deliver(room);
    // If the delivery restarted the busy time, a full kFailSeconds would pass from here instead of
    // the rest. The search limit is twice the rest plus 10 frames, so a restart shows up as a
    // number that is too large.
    const int rest = FramesIn(FlowerPotRoom::kFailSeconds - 0.5);
    const int done = FramesUntil([&] { return pot.isWorkDone(); }, 2 * rest + 10);
    EXPECT_GE(done, rest - 1);
    EXPECT_LE(done, rest + 1);
    EXPECT_EQ(HandItem(0), kFlower);
}

TEST_F(FlowerPotTest, TheStandsLevelDecidesHowManyAreInUseAndAFreshFlowerCannotBeThrown) {
    // Level 2 picks the second count, 3, so indexes 0 to 2 are in use and index 3 is the first one
    // beyond.
    SetLevel(kStandId, 2);  // count 3
    std::vector<FlowerPotSpawn*> stands;
    for (int index = 0; index < 4; ++index) {
        stands.push_back(&AddStand(index));
    }
    PlayLevel();
    for (int index = 0; index < 3; ++index) {
        EXPECT_TRUE(stands[index]->isMachineUnlocked) << index;
        EXPECT_EQ(stands[index]->FlowerId(), kFlower) << index;
    }
    FlowerPotSpawn& beyond = *stands[3];
    EXPECT_FALSE(beyond.isMachineUnlocked);
    // Child 0 is the locked look and child 1 the unlocked one, and exactly one of them may be
    // shown.
    EXPECT_TRUE(beyond.gameObject().child(0).activeSelf());
    EXPECT_FALSE(beyond.gameObject().child(1).activeSelf());
    EXPECT_EQ(beyond.FlowerId(), 0);
    Tap(beyond);
    Seconds(1);
    EXPECT_EQ(ClerkPosition().x, kClerkHome.x);

    Tap(*stands[0]);
    ASSERT_GT(FramesUntil([&] { return HandItem(0) == kFlower; }), 0);
    EXPECT_EQ(stands[0]->FlowerId(), 0);
    EXPECT_EQ(stands[0]->state, MachineStates::Standby);
    // Throwing is asked for directly at the clerk, and the frame after it gives a removal time to
    // happen before the hand is checked.
    clerk_->ThrowItem(0);
    Frames(1);
    EXPECT_EQ(HandItem(0), kFlower);
}

TEST_F(FlowerPotTest, ARottenFlowerNeedsAFreeHandAndCanBePutOnAnEmptyStand) {
    FlowerPotRoom& pot = AddPot(nullptr);
    FlowerPotSpawn& stand = AddStand(0);
    PlayLevel();
    // The two taps queue up: the clerk first takes the flower from the stand, then plants it in
    // the pot. This also leaves the stand empty for the last part.
    Tap(stand);
    Tap(pot);
    ASSERT_GT(FramesUntil([&] { return pot.HoldsFresh(); }), 0);
    ASSERT_EQ(stand.FlowerId(), 0);
    ASSERT_GT(FramesUntil([&] { return pot.HoldsRotten(); }), 0);

    GiveClerk(kPlate);
    GiveClerk(kPlate);
    Tap(pot);
    ASSERT_GT(FramesUntil([&] { return Bubbles(BubbleType::FULLHAND) == 1; }), 0);
    // Waits past the refusal, so a flower taken out late would be noticed as well.
    Seconds(1.5);
    EXPECT_TRUE(pot.HoldsRotten());

    clerk_->RemoveItem(kPlate);
    clerk_->RemoveItem(kPlate);
    Tap(pot);
    ASSERT_GT(FramesUntil([&] { return HandItem(0) == kRotten; }), 0);
    EXPECT_EQ(pot.FlowerId(), 0);
    EXPECT_EQ(pot.state, MachineStates::Standby);

    // The stand had only fresh flowers so far; an empty one also accepts the rotten flower and
    // counts as occupied again, hence Working.
    Tap(stand);
    ASSERT_GT(FramesUntil([&] { return stand.FlowerId() == kRotten; }), 0);
    EXPECT_EQ(HandItem(0), 0);
    EXPECT_EQ(stand.state, MachineStates::Working);
}

}  // namespace
}  // namespace velmora::testing
