#pragma once

#include <array>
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
    static constexpr float kSleepSeconds = 3;   // game time the guest sleeps at the end
    static constexpr float kServeShift = 0.9f;  // design units towards the centre line
    static constexpr float kYellowSeconds = 7;  // an order's second phase
    static constexpr float kRedSeconds = 4;     // an order's last phase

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
    std::string takeRoomClip = "door_close";
    // Highlight colours: index 0 for a free room, 1 for a taken or dirty one.
    std::array<engine::Color, 2> fxRoomColors{engine::Color{0.55f, 1, 0.55f, 0.6f},
                                              engine::Color{1, 0.45f, 0.4f, 0.6f}};
    // The room's picture for each state (free, taken, dirty), so the player reads the state from
    // the wall colour and the sign as well as from the door.
    std::array<std::string, 3> stateSprites{"room_free", "room_occupied", "room_dirty"};
    // Sprites of the room's effects.
    std::string cleanEffectPrefab = "fx_clean";  // while the clerk cleans
    std::string sleepEffectPrefab = "fx_sleep";  // while the guest sleeps after its last order
    std::string tidyEffectPrefab = "fx_tidy";    // when the room becomes clean

    engine::Ref<CustomerController> currentCustomer;
    WaitTimes waitTimes{};
    int currentActiveOrder = -1;
    int currentOrderIndex = 0;
    std::vector<bool> ordersRecord;
    engine::Ref<HotelProduct> activeProp;
    engine::Ref<engine::GameObject> activeEffect;  // the cleaning effect on show
    float workTimeEslapse = 0;  // seconds of cleaning done (counted in microseconds)

    int CurrentActiveOrder() const { return currentActiveOrder; }
    void OnSelectRoom();
    // Gives this free room to `guest`, waiting at the check-in line: what a tap on a free room
    // does with the spawner's active guest (also for tutorials). A guest whose patience ran out,
    // or a room that is not free, is refused; returns whether the room was taken.
    bool TakeGuest(CustomerController& guest);
    void DoOrders() override;
    void SetCurrentCustomer(engine::GameObject& guest) override;
    void CompleteOrderWork();
    void MakeRoomDirty();
    void ShowFocusEffect(bool visibility);
    void SetWaitingRed();
    void CloseDoor(bool isClosing);
    // The candy effect: an order on show goes back to the start of its first phase; a room
    // without an order is left alone.
    void ResetOrderClock();
    bool focusShown() const { return focusShown_; }
    bool doorClosed() const { return doorClosed_; }
    bool isCleaning() const { return cleaning_; }
    bool sleeping() const { return sleeping_; }

    void Work() override;
    void CompleteWork() override;
    void OnSelect() override { OnSelectRoom(); }
    StationReport Report() const override;
    const char* KindName() const override { return "RestRoom"; }
    void HashState(engine::StateHasher& hasher) const override;

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnGameStart() override;
    void OnGameEnd() override;

private:
    engine::Routine TakeRoom(engine::Ref<CustomerController> guest);
    engine::Routine IterateOrders();
    engine::Routine OneOrder();
    engine::Routine Serve();
    engine::Routine Clean();
    // Sends the guest on after its stay: the after-order station or the check-out line.
    void ReleaseGuest(CustomerController& guest);

    // The room's catalogue values at its saved level (0 when the catalogue lacks them).
    int CheckInReward() const;
    int CheckoutReward() const;
    float OrdersWaitTime() const;
    // An effect picture at `at` that removes itself after `seconds` of game time.
    engine::GameObject& SpawnEffect(const std::string& sprite, engine::Vec3 at, double seconds);
    engine::Vec3 EffectPosition(float dz) const;  // above the target, design units up
    void ShowOrder(CustomerController& guest);
    void EndOrder(CustomerController* guest);
    void FreeRoom();
    // Kinds of the room's content errors (each logged once), after the base's own.
    static constexpr int kNoCleaningStation = 8;
    static constexpr int kNoPreOrderStation = 9;
    static constexpr int kNoAfterOrderStation = 10;
    static constexpr int kNoOrderIds = 11;

    bool focusShown_ = false;
    int shownLook_ = -1;  // the state whose picture the room shows
    bool doorClosed_ = false;
    bool cleaning_ = false;
    bool sleeping_ = false;
    bool bored_ = false;              // the current order has played its red-phase "Bored"
    int missingOrder_ = -1;           // the order the clerk was sent for, for its MISSING bubble
    engine::Micros elapsed_ = 0;      // the current order, game time
    engine::Micros workElapsed_ = 0;  // cleaning done, game time
    engine::Micros workTotal_ = 0;    // the cleaning in progress, game time
    engine::RoutineId stayRoutine_ = 0;
};

}  // namespace velmora
