// The reception of the first hotel's first level, played through the player's taps.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/message_manager.hpp"
#include "engine/scene/game_object.hpp"
#include "level/assistant_character.hpp"
#include "level/customer_controller.hpp"
#include "level/customer_factory.hpp"
#include "level/customer_factory_test.hpp"
#include "level/level_scene_test.hpp"
#include "stations/rest_room.hpp"

namespace velmora::testing {
namespace {

class ReceptionSceneTest : public LevelSceneTest {
protected:
    bool NoRoomShown() {
        const auto& bubbles = clerk().shownBubbles();
        return std::any_of(bubbles.begin(), bubbles.end(),
                           [](const auto& shown) { return shown.type == BubbleType::NOROOM; });
    }
};

TEST_F(ReceptionSceneTest, TheLinesAnswerTapsOnlyWithAGuestToServe) {
    LoadLevel(1);
    StartPlay();
    PositionLog checkouts;
    const auto heard =
        MessageManager::instance(eng())->Subscribe(VekMessageType::OnCustomerCheckout, &checkouts);
    StepUntil([&] { return guest(1) && guest(1)->IsWaiting; }, 60 * 20);
    CustomerController& first = *guest(1);

    // Nobody waits to pay: the tap on the check-out line changes nothing.
    TapObject("CheckOutLine");
    Step(30);
    EXPECT_TRUE(checkouts.positions.empty());
    EXPECT_EQ(first.state, CustomerState::PreCheckIn);
    EXPECT_TRUE(first.IsWaiting);

    // Every room taken: the rooms light up and the clerk says there is none.
    for (const auto& ref : spawner().restRooms) {
        ref->state = RoomState::Occupied;
    }
    TapObject("CheckInLine");
    EXPECT_TRUE(spawner().isRoomEffectActive);
    EXPECT_TRUE(NoRoomShown());

    // A room free again: the line's tap and the room's tap check the guest in.
    RestRoom& free = room("Room_1");
    free.state = RoomState::Idle;
    StepUntil([&] { return !NoRoomShown() && !spawner().isRoomEffectActive; }, 60 * 3);
    TapObject("CheckInLine");
    EXPECT_FALSE(NoRoomShown());
    EXPECT_EQ(spawner().ActiveCustomer(), &first);
    TapObject("Room_1");
    EXPECT_EQ(free.state, RoomState::Occupied);
    StepUntil([&] { return spawner().lines.waitingCustomers().empty(); }, 60);
    StepUntil([&] { return first.state != CustomerState::PreCheckIn; }, 60 * 2);
    EXPECT_EQ(spawner().GetQueueIndex(first.gameObject()), -1);
}

}  // namespace
}  // namespace velmora::testing
