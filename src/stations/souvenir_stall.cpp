/*
 * Sells from a limited stock to queued guests and sends them on to check-out. A tap queues the
 * sale if it can be made and then asks the refill point for a restock trip. Each sale lowers
 * itemLeft by one, a refill raises it to itemMax, and ShowStock redraws the pictures after either.
 * Guests who are done are listed in pendingCheckOutCustomers, and AfterHead passes them from there
 * to the spawner.
 */
#include "stations/souvenir_stall.hpp"

#include <algorithm>

#include "data/machine_data.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/scene/game_object.hpp"
#include "level/assistant_character.hpp"
#include "level/customer_controller.hpp"
#include "level/customer_factory.hpp"
#include "level/wait_command.hpp"
#include "stations/souvenir_refill_machine.hpp"

namespace velmora {

void SouvenirStall::OnEnable() {
    QueueStation::OnEnable();
    const MachineData* data = Initialise();
    if (isMachineUnlocked && data) {
        itemLeft = 0;  // the stall opens empty
        const int index = LevelIndex(data->count.size());
        // A negative index leaves itemMax at the value it already had. A negative count in the
        // data becomes 0, so the stall then never has stock.
        if (index >= 0) {
            itemMax = std::max(0, data->count[static_cast<std::size_t>(index)]);
        }
        ShowStock();
    }
}

WaitTimes SouvenirStall::Patience(const CustomerController&) const {
    // The check-in line's patience.
    CustomerFactory* spawner = CustomerFactory::Instance(engine());
    // The patience values are read from the spawner's receipt command, so without a spawner the
    // guest gets kNoPatience.
    if (!spawner) {
        return {CustomerController::kNoPatience, 0, 0};
    }
    return spawner->GetReceiptWaitCommand()->waitTimes;
}

void SouvenirStall::TakeCustomer(engine::GameObject& object) {
    auto* guest = object.GetComponent<CustomerController>();
    if (!guest) {
        return;
    }
    // An inactive stall cannot serve, so the guest skips the queue and goes straight to check-out.
    if (!gameObject().activeInHierarchy()) {
        ToCheckOut(*guest);
        return;
    }
    TakeGuest(object);
}

void SouvenirStall::ToCheckOut(CustomerController& guest) {
    guest.state = CustomerState::PreCheckOut;  // set before the spawner reads it
    if (CustomerFactory* spawner = CustomerFactory::Instance(engine())) {
        spawner->TakeCustomer(guest);
    }
}

void SouvenirStall::OnGuestWaitEnded(CustomerController& guest) {
    RemoveCustomerFromWaiting(guest.gameObject());
}

void SouvenirStall::OnGuestCompleted(CustomerController& guest) {
    QueueStation::OnGuestCompleted(guest);
    guest.state = CustomerState::PreCheckOut;
    // The guest is only listed here; the hand-over happens later, in AfterHead.
    ListOnce(pendingCheckOutCustomers, guest);
}

void SouvenirStall::AfterHead() {
    const engine::Ref<SouvenirStall> self(this);
    HandOnFirst(pendingCheckOutCustomers, [self](CustomerController& guest) {
        if (SouvenirStall* stall = self.get()) {
            stall->ToCheckOut(guest);
        }
    });
}

// Sets the stock instead of adding to it: with 2 of 6 left, a refill gives 6, not 8.
void SouvenirStall::Refill() {
    itemLeft = itemMax;
    ShowStock();
}

void SouvenirStall::ShowStock() {
    engine::GameObject* pictures = items.get();
    if (!pictures) {
        return;
    }
    // Child k is shown while k is below itemLeft: with 2 left, children 0 and 1 show and the rest
    // are hidden.
    for (std::size_t k = 0; k < pictures->childCount(); ++k) {
        pictures->child(k).SetActive(static_cast<int>(k) < itemLeft);
    }
}

bool SouvenirStall::CanProcessWork(std::int32_t) const {
    return itemLeft > 0 && !waitingCustomers.empty();
}

void SouvenirStall::OnSelectAfterOrderMachine() {
    // The sale is queued before the refill visit, so the refill point checks for room after the
    // sale's tasks have taken theirs.
    if (CanAcceptTap() && !queueCustomers.empty()) {
        QueueWalkAndWork(OwnPrecheck(&SouvenirStall::CanProcessWork));
    }
    if (SouvenirRefillMachine* point = refiller.get()) {
        point->OnSelectRefiller();
    }
}

void SouvenirStall::Work() {
    // Nobody to serve (or nothing to sell): the step ends at once, without feedback.
    StartServeStep(CanProcessWork(0));
}

void SouvenirStall::CompleteWork() {
    if (timeRemain > 0) {
        PlayClerk(CharacterBase::IDLE);
    }
    timeRemain = 0;
    if (waitingCustomers.empty() || itemLeft <= 0) {
        return;  // nobody to sell to, or nothing to sell: the stock never goes below 0
    }
    engine::GameObject* object = waitingCustomers.front().get();
    CustomerController* guest = object ? object->GetComponent<CustomerController>() : nullptr;
    // A guest out of patience, or not yet waiting, is neither served nor charged.
    if (!guest || !ServeAndHandOn(*guest, kServedDelayMs, {})) {
        return;
    }
    // Reached only once the guest was really served, so a refused sale costs no stock and brings
    // no coins.
    MarkServed();
    --itemLeft;
    ShowStock();
    PayGuest(*guest, GoldsAtLevel(itemId));
    guest->PlayAnimation(CustomerController::LIKE, false);
}

StationReport SouvenirStall::Report() const {
    StationReport report = QueueStation::Report();
    report.stock = itemLeft;
    report.capacity = itemMax;
    return report;
}

void SouvenirStall::HashState(engine::StateHasher& hasher) const {
    QueueStation::HashState(hasher);
    // The pending guests enter the hash by number only, not by identity or order.
    hasher.Int(itemLeft).Int(itemMax).Int(static_cast<int>(pendingCheckOutCustomers.size()));
}

}  // namespace velmora
