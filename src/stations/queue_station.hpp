#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"
#include "level/i_waiting_character.hpp"
#include "stations/i_queue_machine.hpp"
#include "stations/machine_base.hpp"

namespace engine {
class GameObject;
}

namespace velmora {

class CustomerController;

// The side of a queue a place is on: a straight queue has one, a two-sided queue stretches left
// and right of its centre.
enum class QueueSide : std::uint8_t { Only, Left, Right };

// A station with a straight (or, through PlaceOffset, any other) queue of guests of its own: the
// gate, the fireplace, the garden, the stall, the float storage and the taxi stand.
//
// TakeGuest lines a guest up: it is appended to waitingCustomers, walks to its place, joins
// queueCustomers (AddToQueueCommand) and waits there with the station's patience; the station's
// own tasks follow (RouteAfterWait). The removal hook on the guest's onCompletedAnimTimeOut takes
// it out of both lists, served or out of patience, and resets totalCustomer so that the next head
// is announced.
//
// The queue routine runs every frame from the station's activation until OnGameEnd: it lays the
// queue out, lets the station serve its head (ServeHead) and otherwise announces the head once
// per change of the queue's length (the front clock, OnCustomerOrder after kOrderDelaySeconds,
// the item above the head kItemDelaySeconds later if it still waits), then runs the station's
// per-frame hand-over (AfterHead).
//
// A guest is handed on to whoever takes it next only from its completion hook (ServeAndHandOn),
// so the next owner's hooks are attached after this station's hooks have fired. A guest whose
// patience ran out is never served, charged or let through.
class QueueStation : public MachineBase, public IQueueMachine {
public:
    static constexpr double kOrderDelaySeconds = 0.5;  // game time before OnCustomerOrder
    static constexpr double kItemDelaySeconds = 0.15;  // game time after it before the item
    static constexpr float kHeadDistance = 0.2f;       // design units from the head place
    static constexpr float kPlaceSearchRadius = 4;     // design units searched for a place
    static constexpr float kSamePlace = 0.01f;         // world units: a destination unchanged

    int itemId = 0;  // the station's item: shown above the waiting head, named in OnCustomerOrder
    engine::Ref<engine::GameObject> queueTarget;  // the head place
    // Step from one place to the next in design units (x right, y up, z depth unscaled).
    engine::Vec3 offSet{-0.5f, 0, 0.01f};
    // Guests that reached their places, in order of arrival (the head first).
    std::vector<engine::Ref<engine::GameObject>> queueCustomers;
    // Guests assigned to the station and not yet served, in order of assignment.
    std::vector<engine::Ref<engine::GameObject>> waitingCustomers;
    int totalCustomer = 0;  // queue length when the head was last announced; 0: not announced

    // IQueueMachine
    std::vector<engine::Ref<engine::GameObject>>& QueueCustomers() override {
        return queueCustomers;
    }

    // Takes the guest out of both lists; the next head will be announced.
    void RemoveCustomerFromQueue(engine::GameObject& guest);
    void RemoveCustomerFromWaiting(engine::GameObject& guest);

    // The guest at the head of the queue (alive), or null.
    CustomerController* Head() const;
    // Whether the head stands within HeadDistance() of its place.
    bool HeadAtPlace() const;
    // Design units from its place within which the head counts as arrived.
    virtual float HeadDistance() const { return kHeadDistance; }
    // The queue's guests and whether the head has arrived, beside the common part.
    StationReport Report() const override;
    // World position of place `index` (0: the head place) before the floor search, on the side
    // SideOf(index) answers.
    engine::Vec3 PlacePosition(int index) const;
    // How many times a head was announced (its item shown or about to be).
    int announcements() const { return announcements_; }
    bool queueRoutineRunning() const { return queueRoutine_ != 0; }

    void HashState(engine::StateHasher& hasher) const override;

protected:
    // Starts the queue routine (the station's activation; again after a reactivation, not after
    // the level ended).
    void OnEnable() override;
    void OnDisable() override;
    // Stops every routine and hides the work clock; a station with an OnGameEnd of its own calls
    // this one from it.
    void OnGameEnd() override;

    // Lines `guest` up (see the class comment). Returns false, doing nothing, when the guest has
    // no CustomerController or is lined up here already.
    bool TakeGuest(engine::GameObject& guest);

    // The patience of the wait at the station: seconds of its green, yellow and red phases.
    virtual WaitTimes Patience(const CustomerController& guest) const = 0;
    // The station's tasks after the wait (the walk out, a walk to a taxi, ...).
    virtual void RouteAfterWait(CustomerController& /*guest*/) {}
    // The guest's wait at the station ended (served or not): onWaitTimeOut.
    virtual void OnGuestWaitEnded(CustomerController& /*guest*/) {}
    // The guest is ready to move on (served or out of patience): onCompletedAnimTimeOut. By
    // default it leaves both lists.
    virtual void OnGuestCompleted(CustomerController& guest);
    // The side of the queue place `index` is on (the side its guest stands on); by default the
    // one side of a straight queue.
    virtual QueueSide SideOf(int /*index*/) const { return QueueSide::Only; }
    // Offset of place `index` on `side` from the head place in world units; by default
    // offSet × index.
    virtual engine::Vec3 PlaceOffset(int index, QueueSide side) const;
    // Where the n-th assigned guest (from 1) first walks to; by default place n − 1.
    virtual engine::Vec3 FirstPlace(int n) const { return PlacePosition(n - 1); }
    // Whether the station serves the head now (it then does so itself); the head is alive, at its
    // place and still patient. A station that answers false has its head announced.
    virtual bool ServeHead(CustomerController& /*head*/) { return false; }
    // Per-frame hand-over of guests that finished, after the head.
    virtual void AfterHead() {}
    // Whether an announced head switches to its front clock and shows the station's item above
    // itself; a station answering false only publishes OnCustomerOrder.
    virtual bool HeadShowsOrder() const { return true; }

    // A guest that finished here, listed once for the next owner (the hook fires once per wait,
    // but a guest must never be handed on twice).
    static void ListOnce(std::vector<engine::Ref<CustomerController>>& pending,
                         CustomerController& guest);
    // Hands the first listed guest still in play to `handOn` and drops it (with any gone before
    // it): one guest per frame.
    static void HandOnFirst(std::vector<engine::Ref<CustomerController>>& pending,
                            const std::function<void(CustomerController&)>& handOn);
    // Pays `coins` for the guest: the level's coin gain, the coin effect and its coin objective.
    void PayGuest(CustomerController& guest, int coins);
    // The coins of ingredient `item` at this station's level (never doubled); 0 when unknown.
    int GoldsAtLevel(int item) const;
    // The patience of a guest at a station served after the reception desk `deskId`: the desk's
    // work time at its level, then `yellow` and `red` seconds. Without the desk in the catalogue
    // (logged) the first phase is `missingDesk` seconds, or `yellow` when that is negative.
    WaitTimes DeskPatience(int deskId, float yellow, float red, float missingDesk = -1) const;

    // Ends the guest's wait as served (StopWaiting(delayMs)) and, from its completion hook after
    // the delay, calls `handOn` (when the guest and the level are still there). False, doing
    // nothing, for a guest whose patience ran out or whose wait cannot be served.
    bool ServeAndHandOn(CustomerController& guest, int delayMs,
                        std::function<void(CustomerController&)> handOn);

    // A work step serving one guest: it ends at once, silently, when `canServe` is false;
    // otherwise the clerk works for the step's time and CompleteWork serves at its end, unless
    // the magic hat served this step's guest already (MarkServed).
    void StartServeStep(bool canServe);
    // CompleteWork served a guest: during a step, that step's guest.
    void MarkServed() { servedInStep_ = stepRunning(); }

    // The routine's parts, also for stations that run their own.
    void PruneGone();
    void LayOut();
    void AnnounceHead(CustomerController& head);

private:
    engine::Routine QueueRoutine();
    engine::Routine ServeStep(bool canServe);
    engine::Routine Announce(engine::Ref<CustomerController> head);
    engine::Vec2 Place(int index);

    // Walkable places found on the floor per side of the queue, kept until the floor or the head
    // place changes.
    std::array<std::vector<engine::Vec2>, 3> places_;
    engine::Vec3 placesHead_{};
    std::uint64_t placesMesh_ = 0;
    engine::RoutineId queueRoutine_ = 0;
    int announcements_ = 0;
    bool levelEnded_ = false;
    bool servedInStep_ = false;  // the running step's guest was served already (the magic hat)
};

}  // namespace velmora
