/*
 * Keeps the desk's lists free of duplicates and in order, using linear searches over plain vectors
 * of ids. A guest is added to a line first and to that line's waiters when its clock starts; for
 * check-in the second step also rearranges the line. Tap targets are then read from the front of
 * the waiters, not from the front of the line.
 */
#include "level/reception_lines.hpp"

#include <algorithm>
#include <utility>

#include "engine/automation/state_hasher.hpp"

namespace velmora {

namespace {

using Id = ReceptionLines::Id;

bool Contains(const std::vector<Id>& list, Id guest) {
    return std::find(list.begin(), list.end(), guest) != list.end();
}

bool Erase(std::vector<Id>& list, Id guest) {
    const auto it = std::find(list.begin(), list.end(), guest);
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

int IndexOf(const std::vector<Id>& list, Id guest) {
    const auto it = std::find(list.begin(), list.end(), guest);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The size goes in before the keys so that the boundary between lists is part of the hash: lists
// {1,2} and {} feed 2,1,2,0, while {1} and {2} feed 1,1,1,2.
void HashList(engine::StateHasher& hasher, const std::vector<Id>& list,
              const std::function<std::int64_t(Id)>& stableKey) {
    hasher.Int(static_cast<std::int64_t>(list.size()));
    for (const Id guest : list) {
        hasher.Int(stableKey(guest));
    }
}

// Tests only the first waiter. If its state has changed or it has left the line, the result is
// empty and no later waiter is tried.
std::optional<Id> HeadWaiter(const std::vector<Id>& line, const std::vector<Id>& waiting,
                             CustomerState state, const ReceptionLines::StateOf& stateOf) {
    if (line.empty() || waiting.empty()) {
        return std::nullopt;
    }
    const Id first = waiting.front();
    if (stateOf(first) != state || !Contains(line, first)) {
        return std::nullopt;
    }
    return first;
}

}  // namespace

std::optional<Id> ReceptionLines::CheckInTapTarget(const StateOf& stateOf) const {
    return HeadWaiter(queue_, waiting_, CustomerState::PreCheckIn, stateOf);
}

std::optional<Id> ReceptionLines::CheckOutTapTarget(const StateOf& stateOf) const {
    return HeadWaiter(queueOut_, waitingOut_, CustomerState::PreCheckOut, stateOf);
}

void ReceptionLines::AddToQueue(Id guest, CustomerState state) {
    std::vector<Id>* line = state == CustomerState::PreCheckIn    ? &queue_
                            : state == CustomerState::PreCheckOut ? &queueOut_
                                                                  : nullptr;
    // A guest already in the line keeps its slot when it is added again.
    if (line != nullptr && !Contains(*line, guest)) {
        line->push_back(guest);
    }
}

void ReceptionLines::AddToWaiting(Id guest, CustomerState state) {
    if (state == CustomerState::PreCheckIn) {
        if (!Contains(waiting_, guest)) {
            waiting_.push_back(guest);
        }
        ReorderCheckInSlots();
    } else if (state == CustomerState::PreCheckOut && !Contains(waitingOut_, guest)) {
        waitingOut_.push_back(guest);
    }
}

// Swaps each waiter into the slot matching its place among the waiters. With line A,B,C and
// waiters C,A, slot 1 takes A (B,A,C), then slot 0 takes C (C,A,B). Extra waiters beyond the
// line's length have no slot, and an empty list gives last = -1, so the loop does not run.
void ReceptionLines::ReorderCheckInSlots() {
    // Only waiters found in the line move; a waiter no longer in it (served, gone) is skipped
    // rather than swapped with a slot that does not exist.
    const int last =
        std::min(static_cast<int>(waiting_.size()), static_cast<int>(queue_.size())) - 1;
    // A later swap leaves a settled slot alone: that slot holds its own waiter, and the swap
    // touches only a lower slot and the place of a different waiter.
    for (int k = last; k >= 0; --k) {
        const Id waiter = waiting_[static_cast<std::size_t>(k)];
        if (queue_[static_cast<std::size_t>(k)] == waiter) {
            continue;
        }
        const auto found = std::find(queue_.rbegin(), queue_.rend(), waiter);
        if (found == queue_.rend()) {
            continue;
        }
        std::swap(*found, queue_[static_cast<std::size_t>(k)]);
    }
}

// The marker is reset only if a guest was really erased, so striking one who was not waiting does
// not make the line show its request again.
void ReceptionLines::RemoveFromWaiting(Id guest) {
    if (Erase(waiting_, guest)) {
        totalQueueIn = 0;
    }
    if (Erase(waitingOut_, guest)) {
        totalQueueOut = 0;
    }
}

void ReceptionLines::RemoveFromQueue(Id guest) {
    if (!Erase(queue_, guest)) {
        Erase(queueOut_, guest);
    }
}

void ReceptionLines::AddToUnchecked(Id guest) {
    if (!Contains(unchecked_, guest)) {
        unchecked_.push_back(guest);
    }
}

void ReceptionLines::RemoveFromUnchecked(Id guest) {
    Erase(unchecked_, guest);
}

void ReceptionLines::RemoveEverywhere(Id guest) {
    RemoveFromWaiting(guest);
    // Both lines are searched here because RemoveFromQueue stops at the first line that holds the
    // guest.
    Erase(queue_, guest);
    Erase(queueOut_, guest);
    Erase(unchecked_, guest);
}

void ReceptionLines::EndOfGame() {
    queue_.clear();
    waiting_.clear();
    totalQueueIn = 0;
}

// The number does not tell which line it belongs to: the head of either line gives 0.
int ReceptionLines::QueueIndex(Id guest) const {
    const int in = IndexOf(queue_, guest);
    return in >= 0 ? in : IndexOf(queueOut_, guest);
}

void ReceptionLines::HashState(engine::StateHasher& hasher,
                               const std::function<std::int64_t(Id)>& stableKey) const {
    HashList(hasher, queue_, stableKey);
    HashList(hasher, waiting_, stableKey);
    HashList(hasher, queueOut_, stableKey);
    HashList(hasher, waitingOut_, stableKey);
    HashList(hasher, unchecked_, stableKey);
    hasher.Int(totalQueueIn).Int(totalQueueOut);
}

}  // namespace velmora
