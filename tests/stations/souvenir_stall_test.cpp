// The souvenir stall and its refill point: the stall opens empty, a tap while the clerk carries
// the refill item queues the sale (nothing to sell yet) and then the refill; the next sale
// charges the item's coins at the stall's level and the guest checks out exactly once, after its
// pause. The refill visit is queued only when the clerk has room for both of its tasks.
#include "stations/souvenir_stall.hpp"

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "engine/nav/nav_agent.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/customer_controller.hpp"
#include "level/customer_factory.hpp"
#include "level/move_command.hpp"
#include "stations/souvenir_refill_machine.hpp"
#include "stations/station_test.hpp"

namespace velmora::testing {
namespace {

class SouvenirStallTest : public StationTest {
protected:
    static constexpr int kDeskId = 900;
    static constexpr int kStallId = 802;
    static constexpr int kRefillId = 803;
    static constexpr int kSouvenir = 100;  // its coins at level 1: 5
    static constexpr int kRefillItem = 700;
    static constexpr engine::Vec2 kRefillTarget{200, 320};

    SouvenirStallTest() {
        Machine(kDeskId, 1, {10});
        Machine(kStallId, 1, {2}, {3});  // two-second sale, three souvenirs a refill
        Machine(kRefillId, 1, {0});
        AddTemplates({Item(kRefillItem)});
        spawner_ = &level_->CreateChild("Spawner").AddComponent<CustomerFactory>();
        spawner_->receiptTableId = kDeskId;
        spawner_->designUnit = kUnit;
        spawner_->targetPos = {640, 420, 0};
        spawner_->targetOutPos = {760, 420, 0};
        refill_ = &AddStation<SouvenirRefillMachine>(
            "Refill", kRefillId, {200, 200}, kRefillTarget,
            [](SouvenirRefillMachine& point) { point.itemId = kRefillItem; });
        stall_ = &AddStation<SouvenirStall>(
            "Stall", kStallId, {900, 200}, {900, 320}, [this](SouvenirStall& stall) {
                engine::GameObject& head = scene().CreateRoot("Head");
                head.transform().SetPosition({1000, 420, 0});
                stall.queueTarget = engine::Ref<engine::GameObject>(head);
                stall.itemId = kSouvenir;
                stall.receiptTableId = kDeskId;
                engine::GameObject& items = stall.gameObject().CreateChild("Items");
                for (int k = 0; k < 3; ++k) {
                    items.CreateChild("Souvenir");
                }
                stall.items = engine::Ref<engine::GameObject>(items);
                stall.refiller = engine::Ref<SouvenirRefillMachine>(*refill_);
            });
        refill_->refillMachine = engine::Ref<engine::GameObject>(stall_->gameObject());
    }

    int PicturesShown() const {
        const engine::GameObject& items = *stall_->items;
        int shown = 0;
        for (std::size_t k = 0; k < items.childCount(); ++k) {
            shown += items.child(k).activeSelf() ? 1 : 0;
        }
        return shown;
    }

    // A guest back from its room, sent to the stall.
    CustomerController& SendGuest() {
        CustomerController& guest = BuildGuest({640, 420, 0});
        engine::GameObject& object = guest.gameObject();
        object.SetActive(true);
        guest.state = CustomerState::AfterOrder;
        stall_->TakeCustomer(object);
        EXPECT_GT(FramesUntil([&] { return guest.IsWaiting; }), 0);
        return guest;
    }

    // How often the guest stands in the check-out line's lists.
    int InCheckOutLine(const CustomerController& guest) const {
        const engine::ObjectId id = guest.gameObject().objectId();
        const auto& queue = spawner_->lines.queueOutCustomers();
        const auto& waiting = spawner_->lines.waitingOutCustomers();
        return static_cast<int>(std::count(queue.begin(), queue.end(), id) +
                                std::count(waiting.begin(), waiting.end(), id));
    }

    CustomerFactory* spawner_ = nullptr;
    SouvenirRefillMachine* refill_ = nullptr;
    SouvenirStall* stall_ = nullptr;
};

TEST_F(SouvenirStallTest, SellsAfterTheRefillAndTheGuestChecksOutOnceAfterItsPause) {
    PlayLevel();
    EXPECT_EQ(stall_->itemLeft, 0);  // opens empty
    EXPECT_EQ(PicturesShown(), 0);
    CustomerController& guest = SendGuest();

    // Nothing to sell yet: the sale ends at once, the refill visit restocks.
    GiveClerk(kRefillItem);
    Tap(*stall_);
    ASSERT_GT(FramesUntil([&] { return stall_->itemLeft == 3; }, FramesIn(5)), 0);
    EXPECT_EQ(PicturesShown(), 3);
    EXPECT_EQ(HandItem(0), 0);  // the refill item was used
    EXPECT_EQ(game_->coinGain, 0);
    EXPECT_TRUE(guest.IsWaiting);

    Tap(*stall_);
    ASSERT_GT(FramesUntil([&] { return stall_->stepRunning(); }, FramesIn(5)), 0);
    Frames(FramesIn(2) - 1);
    EXPECT_EQ(game_->coinGain, 0);  // not before the step ends
    EXPECT_EQ(stall_->itemLeft, 3);
    ASSERT_GT(FramesUntil([&] { return game_->coinGain != 0; }, 3), 0);
    EXPECT_EQ(game_->coinGain, 5);  // the souvenir's coins at the stall's level
    EXPECT_EQ(stall_->itemLeft, 2);
    EXPECT_EQ(PicturesShown(), 2);

    // Listed for the check-out line only after its 1333 ms pause, then handed on once.
    Frames(FramesIn(1.333) - 1);
    EXPECT_TRUE(stall_->pendingCheckOutCustomers.empty());
    EXPECT_NE(guest.state, CustomerState::PreCheckOut);
    ASSERT_GT(FramesUntil([&] { return guest.state == CustomerState::PreCheckOut; }, 3), 0);
    EXPECT_TRUE(stall_->queueCustomers.empty());
    ASSERT_GT(FramesUntil([&] { return InCheckOutLine(guest) > 0; }, FramesIn(5)), 0);
    EXPECT_EQ(InCheckOutLine(guest), 1);
    Frames(FramesIn(1));
    EXPECT_TRUE(stall_->pendingCheckOutCustomers.empty());
    EXPECT_LE(InCheckOutLine(guest), 1);

    // The magic hat with no guest waiting sells nothing; the stock stays.
    stall_->CompleteWork();
    EXPECT_EQ(stall_->itemLeft, 2);
    EXPECT_EQ(game_->coinGain, 5);
}

TEST_F(SouvenirStallTest, TheHatNeverTakesTheStockBelowZero) {
    PlayLevel();
    CustomerController& guest = SendGuest();
    stall_->CompleteWork();  // empty stall: nothing sold, the guest keeps waiting
    EXPECT_EQ(stall_->itemLeft, 0);
    EXPECT_EQ(game_->coinGain, 0);
    EXPECT_TRUE(guest.IsWaiting);
}

struct RefillRoomCase {
    const char* name;
    int busyTasks;  // tasks already in the clerk's ring of four
    bool refilled;
};

class SouvenirRefillRoomTest : public SouvenirStallTest,
                               public ::testing::WithParamInterface<RefillRoomCase> {};

TEST_P(SouvenirRefillRoomTest, TheRefillVisitIsQueuedOnlyWithRoomForBothTasks) {
    const RefillRoomCase& c = GetParam();
    PlayLevel();
    GiveClerk(kRefillItem);
    // Short walks on the spot keep the ring's slots taken for this frame.
    for (int i = 0; i < c.busyTasks; ++i) {
        clerk_->AddCommand(std::make_unique<MoveCommand>(ClerkPosition()));
    }
    ASSERT_EQ(clerk_->CanAddCommand(), c.refilled);
    // Nobody queues at the stall: the tap is the refill visit alone.
    Tap(*stall_);
    if (!c.refilled) {
        // The one free slot is still free: no lone walk was queued.
        EXPECT_TRUE(clerk_->AddCommand(std::make_unique<MoveCommand>(ClerkPosition())));
    }
    const int frames = FramesUntil([&] { return stall_->itemLeft > 0; }, FramesIn(5));
    EXPECT_EQ(frames > 0, c.refilled);
    EXPECT_EQ(HandItem(0), c.refilled ? 0 : kRefillItem);
}

INSTANTIATE_TEST_SUITE_P(Ring, SouvenirRefillRoomTest,
                         ::testing::Values(RefillRoomCase{"RoomForBoth", 2, true},
                                           RefillRoomCase{"RoomForOne", 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
