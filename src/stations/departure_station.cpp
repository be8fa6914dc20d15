/*
 * Lines up departing guests on two sides of a centre and serves the head through the clerk's timed
 * step. A tap queues the walk, Work runs the clock, and Serve then takes the head off the waiting
 * list, pays and calls OnServed. The send-off comes separately, from the hook given to
 * ServeAndHandOn.
 */
#include "stations/departure_station.hpp"

#include "level/assistant_character.hpp"
#include "level/customer_controller.hpp"
#include "level/product_factory.hpp"

namespace velmora {

void DepartureStation::OnEnable() {
    Initialise();
    QueueStation::OnEnable();
}

void DepartureStation::TakeCustomer(engine::GameObject& guest) {
    // The side flips only for an accepted guest, so a refused one does not use up a turn.
    if (TakeGuest(guest)) {
        offsetQueue = -offsetQueue;
    }
}

engine::Vec3 DepartureStation::FirstPlace(int n) const {
    const engine::GameObject* centre = queueTarget.get();
    const engine::Vec3 at = centre ? centre->transform().position() : TargetPosition();
    // Integer division pairs the guests: n = 1 and 2 give 1, n = 3 and 4 give 2. The sign comes
    // from offsetQueue, not from n.
    const float k = static_cast<float>((n + 1) / 2);
    return at + engine::Vec3{k * static_cast<float>(offsetQueue) * designUnit, 0, 0};
}

QueueSide DepartureStation::SideOf(int index) const {
    const engine::GameObject* centre = queueTarget.get();
    if (index >= 0 && static_cast<std::size_t>(index) < queueCustomers.size() && centre) {
        const engine::GameObject* guest = queueCustomers[static_cast<std::size_t>(index)].get();
        // The side is read from where the guest stands now, not remembered. A guest exactly on the
        // centre counts as right, as does a missing guest, a bad index or a missing centre.
        if (guest && guest->transform().position().x < centre->transform().position().x) {
            return QueueSide::Left;
        }
    }
    return QueueSide::Right;
}

engine::Vec3 DepartureStation::PlaceOffset(int index, QueueSide side) const {
    const float s = side == QueueSide::Left ? -1.0f : 1.0f;
    // With offSet.x = 0.25, index 2 on the left lands at x = -(1 + 0.25 * 2) = -1.5 design units
    // from the centre.
    const float i = static_cast<float>(index);
    // The rules' y points up, the world's down.
    return {s * designUnit + s * offSet.x * designUnit * i, -s * offSet.y * designUnit * i,
            s * offSet.z * i};
}

WaitTimes DepartureStation::Patience(const CustomerController&) const {
    return DeskPatience(receiptTableId, kYellowSeconds, kRedSeconds);
}

bool DepartureStation::HasWaitingCustomer(std::int32_t) const {
    return !waitingCustomers.empty();
}

void DepartureStation::OnSelectPostMachine() {
    if (!CanAcceptTap()) {
        return;
    }
    QueueWalkAndWork(OwnPrecheck(&DepartureStation::HasWaitingCustomer));
}

void DepartureStation::Work() {
    if (waitingCustomers.empty()) {
        workDone = true;  // nobody assigned: the step ends silently
        return;
    }
    workDone = false;
    PlayClerk(AssistantCharacter::WORK);
    StartWorkRoutine(Step());
}

engine::Routine DepartureStation::Step() {
    co_await RunWorkClock(false);
    // Serves directly instead of through CompleteWork, which would only shorten the clock while a
    // step is running.
    Serve();
    workDone = true;
}

void DepartureStation::CompleteWork() {
    if (stepRunning()) {
        // The step ends at its next frame and serves the head then: one guest per step.
        PlayClerk(CharacterBase::IDLE);
        SetTimeRemain(0, true);
        return;
    }
    Serve();
}

void DepartureStation::Serve() {
    CustomerController* head = Head();
    if (!head) {
        return;  // the assigned guest is still walking to the queue: nobody is served
    }
    // The hook may run after the station is gone, so it holds a reference that can be tested, not
    // a bare pointer.
    const engine::Ref<DepartureStation> self(this);
    if (!ServeAndHandOn(*head, kHandOnMs, [self](CustomerController& guest) {
            if (DepartureStation* station = self.get()) {
                station->SendOff(guest);
            }
        })) {
        return;  // out of patience: never served nor charged
    }
    // Reached only once the service was accepted; on the early returns above the guest stays on
    // the waiting list and nothing is paid.
    RemoveCustomerFromWaiting(head->gameObject());
    head->state = CustomerState::Done;
    timeRemain = 0;
    ProductFactory* products = ProductFactory::Instance(engine());
    // The item's value is already doubled by the coin boost.
    PayGuest(*head, products ? products->GetFoodReward(itemId) : 0);
    OnServed(*head);
}

}  // namespace velmora
