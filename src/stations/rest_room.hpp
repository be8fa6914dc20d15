#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vec.hpp"
#include "level/i_order_room.hpp"
#include "level/i_waiting_character.hpp"
#include "stations/machine_base.hpp"

namespace velmora {

class CustomerController;
class HotelProduct;
class RoundClockController;

enum class RoomState : std::int32_t {
    Idle = 0,      // free and clean
    Occupied = 1,  // a guest has taken it
    Dirt = 2,      // left dirty
};

const char* RoomStateName(RoomState state);

// A guest room: the player gives it to the guest waiting at the check-in line, the guest places
// its orders inside one after another, each with a patience clock, the clerk brings what was
// ordered, and after the guest leaves the clerk cleans the room with the housekeeping item before
// the next guest can take it.
class RestRoom : public MachineBase, public IOrderRoom {
public:
    static constexpr float kSleepSeconds = 3;          // game time the guest sleeps at the end
    static constexpr float kServeShift = 0.9f;         // design units towards the centre line
    static constexpr float kYellowSeconds = 7;         // an order's second phase
    static constexpr float kRedSeconds = 4;            // an order's last phase

    int cleanRoomId = 0;  // machine id of the cleaning station (its work time cleans the room)
    int cleanItemId = 0;  // the item the clerk must carry to clean
    RoomState state = RoomState::Idle;
    float timeEslapse = 0;  // seconds of the current order's patience (counted in microseconds)
    bool timeManipulated = false;
    bool hasRestAnim = false;
    float centerX = 0;  // world x of the level's centre line

    engine::Ref<RoundClockController> clock;  // the order clock above the room
    engine::Ref<engine::GameObject> arrowEffect;
    engine::Ref<engine::GameObject> trash;
    engine::Ref<engine::GameObject> doorKnob;
    engine::Ref<engine::GameObject> fxRoom;  // the highlight
    engine::Ref<engine::GameObject> door;
    std::string takeRoomClip = "TakeRoom";

    engine::Ref<CustomerController> currentCustomer;
    WaitTimes waitTimes{};
    int currentActiveOrder = -1;
    int currentOrderIndex = 0;
    std::vector<bool> ordersRecord;
    engine::Ref<HotelProduct> activeProp;
    float workTimeEslapse = 0;  // seconds of cleaning done

    int CurrentActiveOrder() const { return currentActiveOrder; }
    void OnSelectRoom();
    void DoOrders() override;
    void SetCurrentCustomer(engine::GameObject& guest) override;
    void CompleteOrderWork();
    void MakeRoomDirty();
    void ShowFocusEffect(bool visibility);
    void SetWaitingRed();
    void CloseDoor(bool isClosing);
    bool focusShown() const { return focusShown_; }

    void Work() override;
    void CompleteWork() override;
    void OnSelect() override { OnSelectRoom(); }
    StationReport Report() const override;
    const char* KindName() const override { return "RestRoom"; }
    void HashState(engine::StateHasher& hasher) const override;

protected:
    void OnEnable() override;
    void OnGameStart() override;
    void OnGamePlay() override;
    void OnGamePause() override;
    void OnGameEnd() override;

private:
    engine::Routine TakeRoom(engine::Ref<CustomerController> guest);
    engine::Routine IterateOrders();
    engine::Routine OneOrder();
    engine::Routine Serve();
    engine::Routine Clean();

    bool focusShown_ = false;
    engine::Micros elapsed_ = 0;  // the current order, game time
};

}  // namespace velmora
