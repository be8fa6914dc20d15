#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/scene/object_table.hpp"
#include "level/customer_state.hpp"

namespace engine {
class StateHasher;
}

namespace velmora {

// The reception desk's two lines as the guest spawner keeps them: the check-in and check-out
// lines in slot order, the guests of each whose patience clock runs (in the order they started
// waiting), and the guests in the entrance area (from spawn until they leave the check-in line),
// whose number holds back new spawns. Guests are named by object id, so a destroyed guest is
// simply an id that the spawner strikes from every list.
class ReceptionLines {
public:
    using Id = engine::ObjectId;

    // A guest heading for a line joins the one its state names; other states join none.
    void AddToQueue(Id guest, CustomerState state);
    // The guest's patience clock started. A check-in guest joins the check-in waiters and the line
    // is reordered so its first slots hold the waiters in the order they started waiting (a guest
    // who reached its wait point first gets the slot nearer the desk).
    void AddToWaiting(Id guest, CustomerState state);
    // Drops the guest from whichever waiting list holds it; that line shows its next request anew.
    void RemoveFromWaiting(Id guest);
    void RemoveFromQueue(Id guest);
    void AddToUnchecked(Id guest);
    void RemoveFromUnchecked(Id guest);
    // The guest is gone: out of every list, the entrance area included, so it never holds the cap.
    void RemoveEverywhere(Id guest);
    // The level is over: the check-in line and its waiters are dropped; the check-out line and the
    // entrance area keep their guests until they leave.
    void EndOfGame();

    // Its slot in the check-in line, else in the check-out line, else -1.
    int QueueIndex(Id guest) const;
    // The guest a tap on the check-in (check-out) line serves: the first waiter, when both lists
    // hold guests, it is still heading for that line by its state and it stands in the line.
    // Empty otherwise, so a tap on an empty line does nothing.
    using StateOf = std::function<CustomerState(Id)>;
    std::optional<Id> CheckInTapTarget(const StateOf& stateOf) const;
    std::optional<Id> CheckOutTapTarget(const StateOf& stateOf) const;
    // Whether a new guest may enter with `cap` guests allowed in the entrance area.
    bool HasRoomAtEntrance(int cap) const { return static_cast<int>(unchecked_.size()) < cap; }

    const std::vector<Id>& queueCustomers() const { return queue_; }
    const std::vector<Id>& waitingCustomers() const { return waiting_; }
    const std::vector<Id>& queueOutCustomers() const { return queueOut_; }
    const std::vector<Id>& waitingOutCustomers() const { return waitingOut_; }
    const std::vector<Id>& uncheckedCustomer() const { return unchecked_; }

    // Non-zero once the head of the line has been shown its request.
    int totalQueueIn = 0;
    int totalQueueOut = 0;

    // Adds the lists to a state hash, each guest by `stableKey` (its spawn number, say): object ids
    // come from the process-wide object table and differ between two games of one process.
    void HashState(engine::StateHasher& hasher,
                   const std::function<std::int64_t(Id)>& stableKey) const;

private:
    void ReorderCheckInSlots();

    std::vector<Id> queue_;
    std::vector<Id> waiting_;
    std::vector<Id> queueOut_;
    std::vector<Id> waitingOut_;
    std::vector<Id> unchecked_;
};

}  // namespace velmora
