// The flower garden: guests on their way to their room queue there, the clerk serves the head and
// it pays the item's value, doubled by DoubleCoin, then goes to its room; a guest out of patience
// pays nothing and still goes to its room.
#include "stations/flower_garden.hpp"

#include <gtest/gtest.h>

#include "data/boost_type.hpp"
#include "data/level_data_controller.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/customer_controller.hpp"
#include "stations/station_test.hpp"

namespace velmora::testing {
namespace {

class FlowerGardenTest : public StationTest {
protected:
    static constexpr int kDeskId = 900;
    static constexpr int kGardenId = 801;
    static constexpr int kFlowerItem = 3600;  // made of ingredient 100: worth 5 coins

    FlowerGardenTest() {
        Machine(kDeskId, 1, {10});   // the desk's work time: the wait's first phase
        Machine(kGardenId, 1, {2});  // two-second service
        AddTemplates({Item(kFlowerItem, {100})});
    }

    FlowerGarden& AddGarden() {
        return AddStation<FlowerGarden>(
            "Garden", kGardenId, {900, 200}, {900, 320}, [this](FlowerGarden& garden) {
                engine::GameObject& head = scene().CreateRoot("Head");
                head.transform().SetPosition({1000, 420, 0});
                garden.queueTarget = engine::Ref<engine::GameObject>(head);
                garden.receiptTableId = kDeskId;
            });
    }

    // A checked-in guest on its way to its room, sent to the garden.
    CustomerController& SendGuest(FlowerGarden& garden) {
        CustomerController& guest = BuildGuest({640, 420, 0});
        engine::GameObject& object = guest.gameObject();
        object.SetActive(true);
        guest.state = CustomerState::PreOrder;
        garden.TakeCustomer(object);
        EXPECT_GT(FramesUntil([&] { return garden.queueCustomers.size() == 1; }), 0);
        return guest;
    }
};

class FlowerGardenServeTest : public FlowerGardenTest,
                              public ::testing::WithParamInterface<bool> {};

TEST_P(FlowerGardenServeTest, ServesTheHeadWhichPaysThenGoesToItsRoom) {
    const bool doubleCoin = GetParam();
    if (doubleCoin) {
        LevelDataController::Instance(eng())->boosts = {BoostType::DoubleCoin};
    }
    FlowerGarden& garden = AddGarden();
    PlayLevel();
    CustomerController& guest = SendGuest(garden);
    ASSERT_GT(FramesUntil([&] { return guest.IsWaiting; }), -1);

    Tap(garden);
    ASSERT_GT(FramesUntil([&] { return garden.stepRunning(); }), 0);
    const int coinsBefore = game_->coinGain;
    Frames(FramesIn(2) - 1);
    EXPECT_EQ(game_->coinGain, coinsBefore);  // not before the step ends
    EXPECT_TRUE(guest.IsWaiting);
    ASSERT_GT(FramesUntil([&] { return game_->coinGain != coinsBefore; }, 3), 0);
    EXPECT_EQ(game_->coinGain - coinsBefore, doubleCoin ? 10 : 5);
    EXPECT_TRUE(garden.waitingCustomers.empty());

    // Served with a 100 ms pause, out of the queue, and 100 ms later the room takes over.
    EXPECT_EQ(guest.state, CustomerState::PreOrder);
    const int frames = FramesUntil([&] { return guest.state == CustomerState::Ordering; });
    EXPECT_GE(frames, FramesIn(0.2) - 1);
    EXPECT_LE(frames, FramesIn(0.2) + 2);
    EXPECT_TRUE(garden.queueCustomers.empty());
    EXPECT_EQ(game_->coinGain - coinsBefore, doubleCoin ? 10 : 5);  // paid once
}

INSTANTIATE_TEST_SUITE_P(Coins, FlowerGardenServeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "DoubleCoin" : "Plain"; });

TEST_F(FlowerGardenTest, AGuestOutOfPatiencePaysNothingAndStillGoesToItsRoom) {
    FlowerGarden& garden = AddGarden();
    PlayLevel();
    CustomerController& guest = SendGuest(garden);
    ASSERT_GT(FramesUntil([&] { return guest.IsWaiting; }), -1);
    EXPECT_EQ(guest.waitTimes, (WaitTimes{10, 7, 4}));  // the desk's time, then 7 and 4

    Frames(FramesIn(21) - 2);
    EXPECT_FALSE(guest.isTimedOut());
    ASSERT_GT(FramesUntil([&] { return guest.isTimedOut(); }, 4), 0);
    garden.CompleteWork();  // the magic hat now serves nobody: the head ran out of patience
    EXPECT_EQ(game_->coinGain, 0);
    EXPECT_GT(FramesUntil([&] { return guest.state == CustomerState::Ordering; }, FramesIn(3)), 0);
    EXPECT_TRUE(garden.queueCustomers.empty());
    EXPECT_TRUE(garden.waitingCustomers.empty());
    EXPECT_EQ(game_->coinGain, 0);
}

TEST_F(FlowerGardenTest, TheHatDuringAStepServesOneGuestNotTwo) {
    FlowerGarden& garden = AddGarden();
    PlayLevel();
    CustomerController& first = SendGuest(garden);
    CustomerController& second = SendGuest(garden);
    ASSERT_GT(FramesUntil([&] { return garden.queueCustomers.size() == 2; }), 0);
    ASSERT_GT(FramesUntil([&] { return first.IsWaiting && second.IsWaiting; }), 0);

    Tap(garden);
    ASSERT_GT(FramesUntil([&] { return garden.stepRunning(); }), 0);
    garden.CompleteWork();  // the magic hat in the middle of the step
    EXPECT_EQ(game_->coinGain, 5);
    EXPECT_FALSE(first.IsWaiting);
    EXPECT_GT(FramesUntil([&] { return garden.isWorkDone(); }, 3), 0);
    Frames(FramesIn(1));
    EXPECT_EQ(game_->coinGain, 5);
    EXPECT_TRUE(second.IsWaiting);
}

}  // namespace
}  // namespace velmora::testing
