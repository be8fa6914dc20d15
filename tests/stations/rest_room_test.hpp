#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/level_data.hpp"
#include "data/room_data.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/customer_controller.hpp"
#include "level/order_factory.hpp"
#include "stations/rest_room.hpp"
#include "stations/station_test.hpp"

namespace velmora::testing {

// One guest room of the station world: room 501 at level 2 (check-in [10, 15], check-out
// [20, 30], orders' first phase [8, 8] s), cleaned with item 700 in the housekeeping station
// 601's time ([5, 5] s); order item 100 (worth ingredient 100's 5 coins) and the fresh flower
// 300 that may not be thrown. Guests are real CustomerControllers waiting at the desk.
class RestRoomTest : public StationTest {
protected:
    static constexpr int kRoomId = 501;
    static constexpr int kCleaningId = 601;
    static constexpr int kCleanItem = 700;
    static constexpr int kOrderItem = 100;
    static constexpr int kFlower = 300;
    static constexpr engine::Vec2 kRoomAt{300, 200};
    static constexpr engine::Vec2 kRoomTarget{300, 320};
    static constexpr engine::Vec3 kDesk{640, 420, 0};

    RestRoomTest() {
        RoomData room;
        room.hotelId = 1;
        room.id = kRoomId;
        room.upgradeDuration = {0, 1, 2, 3, 4};
        room.checkInRewards = {10, 15};
        room.checkoutReward = {20, 30};
        room.ordersWaitTime = {8, 8};
        hotel_.rooms.push_back(room);
        Machine(kCleaningId, 1, {5, 5});  // also stores the hotel with the room
        SetLevel(kRoomId, 2);
        AddTemplates({Item(kOrderItem, {100}), Item(kCleanItem), Item(kFlower, {}, false)});
        SetOrders({{kOrderItem}}, 0);
        orders_ = &level_->CreateChild("OrderFactory").AddComponent<OrderFactory>();
    }

    // The level's order groups and the seconds between groups.
    void SetOrders(std::vector<std::vector<std::int32_t>> groups, float interval) {
        auto level = std::make_shared<LevelData>(*levels().currentLevel);
        level->orders.clear();
        for (auto& ids : groups) {
            level->orders.push_back(OrderData{std::move(ids)});
        }
        level->orderInterval = interval;
        levels().currentLevel = level;
    }

    RestRoom& AddRoom(const std::string& name = "Room_1", engine::Vec2 at = kRoomAt,
                      engine::Vec2 target = kRoomTarget) {
        return AddStation<RestRoom>(
            name, kRoomId, at, target,
            [this](RestRoom& room) {
                engine::GameObject& object = room.gameObject();
                room.cleanRoomId = kCleaningId;
                room.cleanItemId = kCleanItem;
                room.centerX = 640;
                room.clock = engine::Ref<RoundClockController>(
                    BuildRoundClock(object, "OrderClock", {0, -2 * kUnit, -0.1f}, kUnit));
                room.trash = engine::Ref<engine::GameObject>(object.CreateChild("Trash"));
                room.door = engine::Ref<engine::GameObject>(object.CreateChild("Door"));
                room.doorKnob = engine::Ref<engine::GameObject>(object.CreateChild("Knob"));
                engine::GameObject& highlight = object.CreateChild("Highlight");
                highlight.AddComponent<engine::SpriteRenderer>().sprite = "room_highlight";
                room.fxRoom = engine::Ref<engine::GameObject>(highlight);
                room.arrowEffect = engine::Ref<engine::GameObject>(object.CreateChild("Arrow"));
            },
            "room_door");
    }

    // A guest waiting at the desk for a room, `totalOrder` orders to place.
    CustomerController& Guest(int totalOrder, int roomId = kRoomId) {
        CustomerController& guest = BuildGuest(kDesk);
        guest.customerData.roomId = roomId;
        guest.customerData.totalOrder = totalOrder;
        guest.gameObject().SetActive(true);
        guest.state = CustomerState::PreCheckIn;
        guest.DoWait({10, 7, 4});
        return guest;
    }

    // Gives the room to the guest and steps until the guest has walked in: the frames it took.
    int CheckIn(RestRoom& room, CustomerController& guest) {
        EXPECT_TRUE(room.TakeGuest(guest));
        return FramesUntil([&] { return room.currentCustomer == &guest; }, 600);
    }

    // Steps until the room shows an order: the frames it took.
    int UntilOrder(const RestRoom& room, int maxFrames = 600) {
        return FramesUntil([&] { return room.currentActiveOrder > 0; }, maxFrames);
    }

    OrderFactory* orders_ = nullptr;
};

}  // namespace velmora::testing
