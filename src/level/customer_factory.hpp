#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/i_message_handle.hpp"
#include "engine/event/connection.hpp"
#include "engine/math/vec.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/singleton.hpp"
#include "engine/time/date_time.hpp"
#include "level/i_customer_lines.hpp"
#include "level/i_customer_spawner.hpp"
#include "level/level_layout.hpp"
#include "level/reception_lines.hpp"
#include "level/role_ref.hpp"

namespace velmora {

struct CustomerData;
struct CustomerLevelRules;
struct LevelData;

class AssistantCharacter;
class CustomerController;
class IAfterCheckOutMachine;
class IAfterOrderMachine;
class IPreCheckInMachine;
class IPreOrderMachine;
class RestRoom;
class WaitCommand;

// The level's guest spawner and the owner of the reception desk's two lines: releases the level's
// guests on its schedule while keeping the entrance from overflowing, chooses each guest's look,
// sends each guest on its route, lays out both lines every frame, answers the player's taps on
// the lines, lets the clerk greet guests, and counts guests spawned and finished. One per level
// scene.
class CustomerFactory : public engine::Singleton<CustomerFactory>,
                        public ICustomerSpawner,
                        public ICustomerLines,
                        public IMessageHandle {
public:
    static constexpr double kRoomEffectSeconds = 2;   // game time the room highlight stays on
    static constexpr double kCheckOutPauseMs = 1300;  // real ms the paying guest stands still
    static constexpr double kCheckOutSeconds = 1.4;   // real seconds before it walks on
    static constexpr int kBillItem = 190;             // the check-out bill picture

    // Stations for the guests' route stops, found among the scene's stations when the spawner
    // becomes active (empty when the level has none).
    RoleRef<IPreCheckInMachine> PreCheckInMachine;
    RoleRef<IPreOrderMachine> PreOrderMachine;
    RoleRef<IAfterOrderMachine> AfterOrderMachine;
    RoleRef<IAfterCheckOutMachine> AfterCheckOutMachine;

    int receiptTableId = 0;  // the reception desk's machine id
    // Scene positions, world units.
    engine::Vec3 spawnPos;
    engine::Vec3 disposePos;
    engine::Vec3 targetPos;                      // head of the check-in line
    engine::Vec3 targetOutPos;                   // head of the check-out line
    engine::Vec3 clerkPos;                       // the clerk's place at the desk
    engine::Vec2 slotStep{-40, 0};               // world units from one check-in place to the next
    engine::Vec2 slotOutStep{40, 0};             // the same for the check-out line
    float designUnit = 1;                        // world units of one design unit
    engine::Ref<engine::GameObject> deskObject;  // what guests at the desk wait at

    std::vector<GuestTemplate> templates;  // the layout's guest looks
    // Builds a guest object of template `look` (its CustomerController, agent, clocks and trigger
    // body) as an inactive root of the level scene at `position`; the scene builder sets it.
    std::function<CustomerController*(const GuestTemplate& look, engine::Vec3 position)> makeGuest;
    std::vector<int> customerIds;  // the templates' ids in template order, filled at start
    std::string guestCheckInClip = "checkin_bell";
    std::string guestCheckOutClip = "cash_register";
    engine::Ref<AssistantCharacter> clerkCharacter;

    int totalCompletedCustomer = 0;
    int totalSpawnedCustomer = 0;
    bool isRoomEffectActive = false;
    std::vector<engine::Ref<RestRoom>> restRooms;  // every room of the scene, filled at start
    ReceptionLines lines;

    // Level loop.
    void StartSpawn();
    void SpawnCustomers(int total);

    // Stations and rooms.
    void TakeCustomer(CustomerController& guest);
    std::unique_ptr<WaitCommand> GetReceiptWaitCommand();
    CustomerController* ActiveCustomer() const;
    void SetRoomFocusEffect(bool visible);

    // Guests and commands.
    void AddCustomerToQueue(engine::GameObject& guest) override;
    void AddCustomerToWaiting(engine::GameObject& guest) override;
    void RemoveCustomerFromWaiting(engine::GameObject& guest);
    void RemoveCustomerFromQueue(engine::GameObject& guest);
    void AddCustomerToUnchecked(engine::GameObject& guest);
    void RemoveCustomerFromUnchecked(engine::GameObject& guest);
    int GetQueueIndex(const engine::GameObject& guest) const override;
    std::unique_ptr<Command> GetMoveOutCommand(engine::GameObject& guest) override;
    void DisposeCustomer(engine::GameObject& guest) override;

    // Player taps on the lines.
    void OnSelectCheckInLine();
    void OnSelectCheckOutLine();

    // Every guest alive, in spawn order.
    std::vector<CustomerController*> activeCustomers() const;
    // The guest with this object id, or null.
    CustomerController* Guest(engine::ObjectId id) const;
    // The entrance cap now (the pass helper's maxQueue, else the level's maxQueueCount).
    int EntranceCap() const;

    void Handle(const Message& message) override;
    void HashState(engine::StateHasher& hasher) const override;

    // Guests created so far (names them "Guest_<n>"); never reset, so names stay unique.
    int spawnNumber() const { return spawnNumber_; }
    bool lineUpdaterRunning() const { return lineUpdater_ != 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    // Turns the room highlight off once its time is up.
    void Update() override;

private:
    // Where a line's places lie on the floor, found once per floor mesh.
    struct LineSlots {
        engine::Vec3 head;
        engine::Vec2 step;
        std::uint64_t meshVersion = 0;
        std::vector<engine::Vec2> points;  // walkable place i, world units
    };

    void Spawn(const CustomerData& data);
    void StartPass(std::vector<CustomerData> entries);
    std::shared_ptr<const LevelData> CurrentLevel() const;
    CustomerLevelRules RulesForGuests() const;
    // Sends every guest of `line` to its place (head + step · slot) when that place changed.
    void LayOutLine(const std::vector<engine::ObjectId>& line, LineSlots& slots, engine::Vec3 head,
                    engine::Vec2 step);
    engine::Vec2 SlotPoint(LineSlots& slots, engine::Vec3 head, engine::Vec2 step, int index);
    // The first waiter of a line that has not been shown its request yet turns to its front
    // clock and shows what it wants (its room, or the bill).
    void ShowHeadRequest(const std::vector<engine::ObjectId>& line,
                         const std::vector<engine::ObjectId>& waiting, int& shown, bool checkIn);
    bool AnyFreeRoom() const;
    CustomerState StateOf(engine::ObjectId id) const;
    void RouteOut(CustomerController& guest);
    // Lists a new guest: alive, its look on screen, in the entrance area.
    void Adopt(CustomerController& guest);
    void PlaySfx(const std::string& clip);
    engine::Routine SpawnLater(engine::Ref<CustomerController> guest);
    engine::Routine LineUpdater();
    engine::Routine CheckOut(engine::Ref<CustomerController> guest);
    void FindStations();

    std::vector<engine::Connection> subscriptions_;
    std::vector<engine::ObjectId> active_;  // guests whose looks count as on screen
    // Every guest made and not yet disposed, in spawn order (each is counted once at disposal).
    std::vector<engine::Ref<CustomerController>> alive_;
    // The same guests by object id, for the lines' lookups (never iterated).
    std::unordered_map<std::uint64_t, engine::Ref<CustomerController>> byId_;
    int spawnNumber_ = 0;
    bool deskMissingLogged_ = false;
    LineSlots inSlots_;
    LineSlots outSlots_;
    engine::Micros roomEffectMicros_ = 0;  // game time the highlight was switched
    engine::RoutineId lineUpdater_ = 0;
    std::vector<engine::RoutineId> passes_;
};

}  // namespace velmora
