#include "stations/queue_station.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/engine.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_system.hpp"
#include "engine/scene/game_object.hpp"
#include "level/add_to_queue_command.hpp"
#include "level/customer_controller.hpp"
#include "level/move_command.hpp"
#include "level/wait_command.hpp"

namespace velmora {

namespace {

void Erase(std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject& guest) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&guest](const engine::Ref<engine::GameObject>& ref) {
                                  return ref.get() == &guest;
                              }),
               list.end());
}

// Drops the guests that are gone; true when any was.
bool EraseGone(std::vector<engine::Ref<engine::GameObject>>& list) {
    const auto gone = std::remove_if(
        list.begin(), list.end(),
        [](const engine::Ref<engine::GameObject>& ref) { return !ref || ref->destroyRequested(); });
    const bool any = gone != list.end();
    list.erase(gone, list.end());
    return any;
}

CustomerController* GuestOf(const engine::Ref<engine::GameObject>& ref) {
    engine::GameObject* object = ref.get();
    return object ? object->GetComponent<CustomerController>() : nullptr;
}

}  // namespace

void QueueStation::OnEnable() {
    MachineBase::OnEnable();
    if (queueRoutine_ == 0 && !levelEnded_) {
        queueRoutine_ = StartRoutine(QueueRoutine());
    }
}

void QueueStation::OnDisable() {
    MachineBase::OnDisable();
    queueRoutine_ = 0;  // the object's routines stop with it
}

void QueueStation::OnGameEnd() {
    levelEnded_ = true;
    CommonGameEnd();
    queueRoutine_ = 0;
}

bool QueueStation::TakeGuest(engine::GameObject& object) {
    CustomerController* guest = object.GetComponent<CustomerController>();
    if (!guest || std::any_of(waitingCustomers.begin(), waitingCustomers.end(),
                              [&object](const engine::Ref<engine::GameObject>& ref) {
                                  return ref.get() == &object;
                              })) {
        return false;
    }
    waitingCustomers.emplace_back(object);
    const int n = static_cast<int>(waitingCustomers.size());
    guest->AddCommand(std::make_unique<MoveCommand>(PlacePosition(n - 1)));
    guest->AddCommand(std::make_unique<AddToQueueCommand>(*this));
    engine::Ref<engine::GameObject> waitAt = queueTarget;
    if (!waitAt) {
        waitAt = engine::Ref<engine::GameObject>(gameObject());
    }
    guest->AddCommand(std::make_unique<WaitCommand>(waitAt, Patience(*guest)));
    RouteAfterWait(*guest);

    const engine::Ref<QueueStation> self(this);
    guest->onWaitTimeOut.Add([self](CustomerController& customer) {
        if (QueueStation* station = self.get()) {
            station->OnGuestWaitEnded(customer);
        }
    });
    guest->onCompletedAnimTimeOut.Add([self](CustomerController& customer) {
        if (QueueStation* station = self.get()) {
            station->OnGuestCompleted(customer);
        }
    });
    return true;
}

void QueueStation::OnGuestCompleted(CustomerController& guest) {
    RemoveCustomerFromQueue(guest.gameObject());
}

void QueueStation::RemoveCustomerFromQueue(engine::GameObject& guest) {
    Erase(queueCustomers, guest);
    Erase(waitingCustomers, guest);
    totalCustomer = 0;
}

void QueueStation::RemoveCustomerFromWaiting(engine::GameObject& guest) {
    Erase(waitingCustomers, guest);
}

bool QueueStation::ServeAndHandOn(CustomerController& guest, int delayMs,
                                  std::function<void(CustomerController&)> handOn) {
    if (guest.isTimedOut() || !guest.StopWaiting(delayMs)) {
        return false;
    }
    // Added after the removal hook of TakeGuest, so the guest has left the lists when the next
    // owner takes it; that owner's own hooks wait for the guest's next firing.
    const engine::Ref<QueueStation> self(this);
    guest.onCompletedAnimTimeOut.Add([self,
                                      next = std::move(handOn)](CustomerController& customer) {
        if (self && next && !customer.gameEnded() && !customer.gameObject().destroyRequested()) {
            next(customer);
        }
    });
    return true;
}

engine::Vec3 QueueStation::PlaceOffset(int index) const {
    const float i = static_cast<float>(index);
    // The rules' y points up, the world's down.
    return {offSet.x * designUnit * i, -offSet.y * designUnit * i, offSet.z * i};
}

engine::Vec3 QueueStation::PlacePosition(int index) const {
    const engine::GameObject* head = queueTarget.get();
    const engine::Vec3 at = head ? head->transform().position() : TargetPosition();
    return at + PlaceOffset(index);
}

engine::Vec2 QueueStation::Place(int index) {
    const engine::NavSystem& nav = engine().system<engine::NavSystem>();
    const engine::Vec3 head = PlacePosition(0);
    if (placesMesh_ != nav.meshVersion() || placesHead_ != head) {
        places_.clear();
        placesMesh_ = nav.meshVersion();
        placesHead_ = head;
    }
    // Each place is looked up on the floor once; standing guests then cost no query.
    while (static_cast<int>(places_.size()) <= index) {
        const engine::Vec2 raw = PlacePosition(static_cast<int>(places_.size())).xy();
        places_.push_back(
            nav.NearestWalkablePoint(raw, kPlaceSearchRadius * designUnit).value_or(raw));
    }
    return places_[static_cast<std::size_t>(index)];
}

CustomerController* QueueStation::Head() const {
    return queueCustomers.empty() ? nullptr : GuestOf(queueCustomers.front());
}

bool QueueStation::HeadAtPlace() const {
    const CustomerController* head = Head();
    if (!head) {
        return false;
    }
    const engine::Vec2 at = head->gameObject().transform().position().xy();
    const engine::Vec2 place = places_.empty() ? PlacePosition(0).xy() : places_.front();
    return (at - place).Length() <= kHeadDistance * designUnit;
}

void QueueStation::PruneGone() {
    const bool queueChanged = EraseGone(queueCustomers);
    EraseGone(waitingCustomers);
    if (queueChanged) {
        totalCustomer = 0;
    }
}

void QueueStation::LayOut() {
    for (int i = static_cast<int>(queueCustomers.size()) - 1; i >= 0; --i) {
        engine::GameObject* object = queueCustomers[static_cast<std::size_t>(i)].get();
        const CustomerController* guest =
            object ? object->GetComponent<CustomerController>() : nullptr;
        // A guest out of patience walks out on its own route while it is still listed.
        if (!object || (guest && guest->isTimedOut())) {
            continue;
        }
        // Only a changed place is handed to the agent: a guest standing in line plans nothing.
        if (auto* agent = object->GetComponent<engine::NavAgent>()) {
            const engine::Vec2 place = Place(i);
            if (!agent->hasDestination() || (agent->destination() - place).Length() > kSamePlace) {
                agent->SetDestination(place);
            }
        }
        // A guest further back is drawn behind.
        const float depth = PlacePosition(i).z;
        engine::Vec3 at = object->transform().position();
        if (at.z != depth) {
            at.z = depth;
            object->transform().SetPosition(at);
        }
    }
}

void QueueStation::AnnounceHead(CustomerController& head) {
    const int length = static_cast<int>(queueCustomers.size());
    if (totalCustomer != 0 && totalCustomer == length) {
        return;
    }
    totalCustomer = length;
    ++announcements_;
    head.ChangeClockType(true);
    StartRoutine(Announce(engine::Ref<CustomerController>(head)));
}

engine::Routine QueueStation::Announce(engine::Ref<CustomerController> head) {
    co_await engine::wait::Seconds(kOrderDelaySeconds);
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->SendMessage(Message::CustomerOrder(itemId));
    }
    co_await engine::wait::Seconds(kItemDelaySeconds);
    CustomerController* guest = head.get();
    if (guest && guest->IsWaiting && !guest->isTimedOut()) {
        guest->SpawnProductById(itemId);
    }
}

engine::Routine QueueStation::QueueRoutine() {
    while (true) {
        PruneGone();
        LayOut();
        CustomerController* head = Head();
        // A head out of patience is neither served nor announced: it leaves through its hook.
        if (head && !head->isTimedOut() && HeadAtPlace() && !ServeHead(*head)) {
            AnnounceHead(*head);
        }
        AfterHead();
        co_await engine::wait::NextFrame();
    }
}

void QueueStation::HashState(engine::StateHasher& hasher) const {
    MachineBase::HashState(hasher);
    hasher.Int(static_cast<int>(queueCustomers.size()))
        .Int(static_cast<int>(waitingCustomers.size()))
        .Int(totalCustomer);
}

}  // namespace velmora
