#pragma once

#include <vector>

#include "engine/math/vec.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/object.hpp"
#include "engine/time/date_time.hpp"
#include "level/customer_controller.hpp"
#include "stations/i_pre_check_in_machine.hpp"
#include "stations/i_refill_machine.hpp"
#include "stations/queue_station.hpp"

namespace velmora {

class MecanimAnimationController;

// The fire guests warm at before they check in. Guests arrive frozen and queue at the fire (the
// queue of QueueStation: the announced head only publishes the fire's item on the bus); the clerk
// feeds it one log from its stock, the fire then burns for a while and warms every guest standing
// in the queue; a warmed head (kWarmSeconds) pays the fee and, after its thanks, walks on to the
// check-in line. The log stock starts empty and is filled at the fire's refill point, whose work
// step calls Refill() while it runs.
class Fireplace : public QueueStation, public IPreCheckInMachine, public IRefillMachine {
public:
    static constexpr float kWarmSeconds = 6;         // warming a guest needs before it walks on
    static constexpr float kFrostAlpha = 0.7f;       // tint strength of a guest not warmed at all
    static constexpr int kLetThroughDelayMs = 1333;  // a warmed guest's thanks before it goes
    static constexpr double kSkinDelay = 0.5;        // seconds after waking before the fire's skin
    // The queue's patience: the first phase never ends, so a guest at the fire never gives up.
    static constexpr WaitTimes kPatience{CustomerController::kNoPatience, 9, 5};

    engine::Color freezeColor{0.55f, 0.8f, 1, 1};   // tint of frozen guests
    int itemMax = 3;                                // logs after a refill
    engine::Ref<RoundClockController> activeClock;  // the burning time left
    engine::Ref<engine::GameObject> items;          // its children are the log pictures
    engine::Ref<MachineBase> refiller;  // the refill point: Refill() acts during its step
    engine::Ref<MecanimAnimationController> mecanimController;  // the fire: "Idle", "Work"

    // Warmed guests waiting to be handed to the check-in line (one per frame).
    std::vector<engine::Ref<CustomerController>> pendingCheckInCustomers;
    int itemLeft = 0;          // logs in stock
    float timeLeft = 0;        // seconds of burning left
    float timeActiveMax = 20;  // seconds one log burns

    Fireplace() { offSet = {-0.5f, 0, 0.01f}; }

    // IPreCheckInMachine
    void TakeCustomer(engine::GameObject& guest) override;
    // IRefillMachine: fills the stock, only while the refill point's step runs.
    void Refill() override;
    int ItemId() const override { return itemId; }
    // Whether Refill() would restock now: the refill point takes its item only then.
    bool AcceptsRefill() const override;

    void Work() override;
    // Ends the step in progress (also the magic hat) and starts a fresh burning period.
    void CompleteWork() override;
    void OnSelect() override;
    const char* KindName() const override { return "Fireplace"; }
    StationReport Report() const override;

    // Precheck of the walk: a log is in stock. The payload is not used.
    bool CanProcessWork(int payload) const;

    bool burning() const { return burning_; }
    // The burning time left as a fraction of a log's; full when a log burns no time at all.
    float burnFraction() const;
    int burns() const { return burns_; }

    void HashState(engine::StateHasher& hasher) const override;

protected:
    void OnEnable() override;
    // The engine stops the fire's routines with its object: it no longer burns.
    void OnDisable() override;
    void OnGameEnd() override;
    WaitTimes Patience(const CustomerController& guest) const override;
    // Let through: no longer waiting for warmth.
    void OnGuestWaitEnded(CustomerController& guest) override;
    // After its thanks the guest leaves the queue and is listed for the check-in line.
    void OnGuestCompleted(CustomerController& guest) override;
    // A warmed head is let through; a cold one is announced.
    bool ServeHead(CustomerController& head) override;
    // One listed guest per frame to the check-in line.
    void AfterHead() override;
    bool HeadShowsOrder() const override { return false; }

private:
    engine::Routine SetSkinLater();
    engine::Routine Step();
    engine::Routine Burn();
    void SendToCheckIn(CustomerController& guest);
    void ShowLogs();
    void PlayFire(const char* anim);
    bool IsWaiting(const CustomerController& guest) const;

    engine::RoutineId burnRoutine_ = 0;
    engine::Micros burnLeft_ = 0;  // game microseconds of burning left
    bool burning_ = false;
    int burns_ = 0;  // burning periods started this level
};

}  // namespace velmora
