/*
 * Keeps a station's line of guests in two lists and drives it with one routine that makes one pass
 * per frame. A guest enters waitingCustomers when it is assigned and queueCustomers only through
 * its own AddToQueueCommand, so the two can differ in length and order. Each pass drops the guests
 * that are gone, lays out the rest and only then looks at the head, since each stage relies on the
 * one before. Setting totalCustomer to 0 is how a removal gets the next head announced. Serving
 * runs apart from this, as a step in the base's work routine.
 */
#include "stations/queue_station.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/ingredient_data.hpp"
#include "data/machine_data.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/engine.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_system.hpp"
#include "engine/scene/game_object.hpp"
#include "level/add_to_queue_command.hpp"
#include "level/assistant_character.hpp"
#include "level/customer_controller.hpp"
#include "level/game_controller.hpp"
#include "level/move_command.hpp"
#include "level/wait_command.hpp"

namespace velmora {

namespace {

// Matches by object identity; a guest that is not listed changes nothing. The others keep their
// order, so those behind move up one place.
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
    // Has to be read before the erase, which invalidates both iterators.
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
    // The id check keeps a repeated call from starting a second routine, which would serve and
    // announce the queue twice a frame.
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
    // Lining a guest up twice would queue its tasks and attach the hooks below a second time.
    if (!guest || std::any_of(waitingCustomers.begin(), waitingCustomers.end(),
                              [&object](const engine::Ref<engine::GameObject>& ref) {
                                  return ref.get() == &object;
                              })) {
        return false;
    }
    waitingCustomers.emplace_back(object);
    // Counted after the append, so the guest itself is included: the third one assigned gets n = 3
    // and by default walks to place 2.
    const int n = static_cast<int>(waitingCustomers.size());
    guest->AddCommand(std::make_unique<MoveCommand>(FirstPlace(n)));
    guest->AddCommand(std::make_unique<AddToQueueCommand>(*this));
    engine::Ref<engine::GameObject> waitAt = queueTarget;
    if (!waitAt) {
        waitAt = engine::Ref<engine::GameObject>(gameObject());
    }
    guest->AddCommand(std::make_unique<WaitCommand>(waitAt, Patience(*guest)));
    // Called once the wait is queued, so that the station's own tasks come after it.
    RouteAfterWait(*guest);

    // The hooks sit on the guest and may fire after the station is gone, so they hold a reference
    // they can test instead of a bare pointer.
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
    // The length alone would not show the change: if the head of two leaves and another guest
    // joins, it is 2 again, and AnnounceHead would skip the new head.
    totalCustomer = 0;
}

void QueueStation::RemoveCustomerFromWaiting(engine::GameObject& guest) {
    Erase(waitingCustomers, guest);
}

bool QueueStation::ServeAndHandOn(CustomerController& guest, int delayMs,
                                  std::function<void(CustomerController&)> handOn) {
    // Patience is checked first, so StopWaiting is not called for a guest that has timed out. On
    // either refusal no hand-over is attached.
    if (guest.isTimedOut() || !guest.StopWaiting(delayMs)) {
        return false;
    }
    // Added after the removal hook of TakeGuest, so the guest has left the lists when the next
    // owner takes it; that owner's own hooks wait for the guest's next firing.
    const engine::Ref<QueueStation> self(this);
    guest.onCompletedAnimTimeOut.Add([self,
                                      next = std::move(handOn)](CustomerController& customer) {
        // Tested when the hook fires, not when it is added: station, level or guest may have ended
        // during the delay.
        if (self && next && !customer.gameEnded() && !customer.gameObject().destroyRequested()) {
            next(customer);
        }
    });
    return true;
}

engine::Vec3 QueueStation::PlaceOffset(int index, QueueSide) const {
    // With the default offSet, place 2 lies one design unit to the left of the head place (-0.5 ×
    // 2) at depth 0.02.
    const float i = static_cast<float>(index);
    // The rules' y points up, the world's down.
    return {offSet.x * designUnit * i, -offSet.y * designUnit * i, offSet.z * i};
}

engine::Vec3 QueueStation::PlacePosition(int index) const {
    const engine::GameObject* head = queueTarget.get();
    const engine::Vec3 at = head ? head->transform().position() : TargetPosition();
    return at + PlaceOffset(index, SideOf(index));
}

engine::Vec2 QueueStation::Place(int index) {
    const engine::NavSystem& nav = engine().system<engine::NavSystem>();
    const engine::GameObject* centre = queueTarget.get();
    const engine::Vec3 head = centre ? centre->transform().position() : TargetPosition();
    // Every stored place was derived from this head position and this floor mesh, so a change of
    // either empties all sides.
    if (placesMesh_ != nav.meshVersion() || placesHead_ != head) {
        for (std::vector<engine::Vec2>& side : places_) {
            side.clear();
        }
        placesMesh_ = nav.meshVersion();
        placesHead_ = head;
    }
    // Each place of each side is looked up on the floor once; standing guests then cost no
    // query. A two-sided queue's place k differs by side, so the sides keep their own places.
    const QueueSide side = SideOf(index);
    std::vector<engine::Vec2>& places = places_[static_cast<std::size_t>(side)];
    // Fills the gaps in order, so that an entry's position in the vector is its place number:
    // asking for place 3 with one entry stored looks up 1, 2 and 3.
    while (static_cast<int>(places.size()) <= index) {
        const int k = static_cast<int>(places.size());
        const engine::Vec2 raw = (head + PlaceOffset(k, side)).xy();
        // When no walkable point lies within the radius, the unadjusted position is used.
        places.push_back(
            nav.NearestWalkablePoint(raw, kPlaceSearchRadius * designUnit).value_or(raw));
    }
    return places[static_cast<std::size_t>(index)];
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
    const std::vector<engine::Vec2>& places = places_[static_cast<std::size_t>(SideOf(0))];
    // Measured against the walkable point the agent was sent to, which may lie well away from the
    // raw position. This const method cannot fill the cache, so it falls back to the raw position
    // until LayOut has done so.
    const engine::Vec2 place = places.empty() ? PlacePosition(0).xy() : places.front();
    return (at - place).Length() <= HeadDistance() * designUnit;
}

StationReport QueueStation::Report() const {
    StationReport report = MachineBase::Report();
    report.queued = static_cast<int>(queueCustomers.size());
    report.assigned = static_cast<int>(waitingCustomers.size());
    report.headAtPlace = HeadAtPlace();
    return report;
}

void QueueStation::PruneGone() {
    const bool queueChanged = EraseGone(queueCustomers);
    EraseGone(waitingCustomers);
    // A guest lost on its way to the queue does not change the line, so only a loss from
    // queueCustomers calls for a new announcement.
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
        // Only the depth is written here; x and y are left to the agent's walking.
        if (at.z != depth) {
            at.z = depth;
            object->transform().SetPosition(at);
        }
    }
}

void QueueStation::AnnounceHead(CustomerController& head) {
    const int length = static_cast<int>(queueCustomers.size());
    // The length is at least 1 here, as there is a head. After announcing at length 2, further
    // frames return here; a third guest makes it 3 and the same head is announced again.
    if (totalCustomer != 0 && totalCustomer == length) {
        return;
    }
    totalCustomer = length;
    ++announcements_;
    if (HeadShowsOrder()) {
        head.ChangeClockType(true);
    }
    // Handed over as a reference because the head may be gone before the delays are over.
    StartRoutine(Announce(engine::Ref<CustomerController>(head)));
}

// The order message goes out whatever has become of the head in the meantime; only the item
// depends on it.
engine::Routine QueueStation::Announce(engine::Ref<CustomerController> head) {
    co_await engine::wait::Seconds(kOrderDelaySeconds);
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->SendMessage(Message::CustomerOrder(itemId));
    }
    co_await engine::wait::Seconds(kItemDelaySeconds);
    CustomerController* guest = head.get();
    // By now 0.65 s of game time have passed, enough for the guest to have been served or to have
    // given up.
    if (guest && guest->IsWaiting && !guest->isTimedOut() && HeadShowsOrder()) {
        guest->SpawnProductById(itemId);
    }
}

engine::Routine QueueStation::QueueRoutine() {
    while (true) {
        PruneGone();
        LayOut();
        // ServeHead stands last in the condition because it acts as well as answers: it must run
        // only for a patient head at its place. HeadAtPlace in turn reads the places that LayOut
        // has just brought up to date.
        CustomerController* head = Head();
        // A head out of patience is neither served nor announced: it leaves through its hook.
        if (head && !head->isTimedOut() && HeadAtPlace() && !ServeHead(*head)) {
            AnnounceHead(*head);
        }
        // Runs in every pass, also when the queue is empty.
        AfterHead();
        co_await engine::wait::NextFrame();
    }
}

void QueueStation::StartServeStep(bool canServe) {
    // Must come before StartWorkRoutine, which sets workDone to true at once on an inactive
    // station. In the reverse order that would be overwritten and the clerk would wait for a step
    // that never runs.
    workDone = false;
    StartWorkRoutine(ServeStep(canServe));
}

engine::Routine QueueStation::ServeStep(bool canServe) {
    if (!canServe) {
        workDone = true;
        co_return;
    }
    // Cleared before the clock starts, because MarkServed can set it only while RunWorkClock is
    // running.
    servedInStep_ = false;
    PlayClerk(AssistantCharacter::WORK);
    co_await RunWorkClock(false);
    // The magic hat may have served this step's guest already: a step serves one guest.
    if (!servedInStep_) {
        CompleteWork();
    }
    PlayClerk(CharacterBase::IDLE);
    workDone = true;
}

void QueueStation::ListOnce(std::vector<engine::Ref<CustomerController>>& pending,
                            CustomerController& guest) {
    const bool listed = std::any_of(
        pending.begin(), pending.end(),
        [&guest](const engine::Ref<CustomerController>& ref) { return ref.get() == &guest; });
    if (!listed) {
        pending.emplace_back(guest);
    }
}

void QueueStation::HandOnFirst(std::vector<engine::Ref<CustomerController>>& pending,
                               const std::function<void(CustomerController&)>& handOn) {
    while (!pending.empty()) {
        // Copied and taken off the list before handOn runs, so a handOn that changes the list
        // cannot upset the loop. With one guest gone and two in play, the first two entries are
        // dropped and the third stays for the next call.
        const engine::Ref<CustomerController> next = pending.front();
        pending.erase(pending.begin());
        if (CustomerController* guest = next.get();
            guest && !guest->gameEnded() && !guest->gameObject().destroyRequested()) {
            handOn(*guest);
            return;
        }
    }
}

void QueueStation::PayGuest(CustomerController& guest, int coins) {
    // Without a GameController no coins are added, yet the guest still shows both effects.
    if (GameController* game = GameController::Instance(engine())) {
        game->AddCoinGain(coins);
    }
    guest.SpawnCoinEffect(coins);
    guest.SpawnTargetProp(static_cast<int>(CustomerController::Objective::Coin));
}

int QueueStation::GoldsAtLevel(int item) const {
    const HotelDataController* hotels = HotelDataController::Instance(engine());
    const IngredientData* data = hotels ? hotels->GetIngredientById(item) : nullptr;
    if (!data) {
        return 0;
    }
    const int index = LevelIndex(data->golds.size());
    // A negative index from LevelIndex yields 0 coins.
    return index >= 0 ? data->golds[static_cast<std::size_t>(index)] : 0;
}

WaitTimes QueueStation::DeskPatience(int deskId, float yellow, float red, float missingDesk) const {
    const HotelDataController* hotels = HotelDataController::Instance(engine());
    const MachineData* desk = hotels ? hotels->GetMachineDataById(deskId) : nullptr;
    if (!desk || desk->workTimes.empty()) {
        LogContentErrorOnce(3, "the reception desk has no work times in the catalogue");
        // Only a negative missingDesk falls back to yellow; 0 is taken as it stands and gives a
        // first phase of no length.
        return {missingDesk < 0 ? yellow : missingDesk, yellow, red};
    }
    DataController* data = DataController::Instance(engine());
    // Without a DataController the desk counts as level 1.
    const int level = data ? data->GetItemLevel(deskId) : 1;
    const int last = static_cast<int>(desk->workTimes.size()) - 1;
    // Levels start at 1 and entries at 0, and the clamp covers both ends: with three work times,
    // level 1 reads entry 0 and level 5 reads entry 2.
    return {desk->workTimes[static_cast<std::size_t>(std::clamp(level - 1, 0, last))], yellow, red};
}

void QueueStation::HashState(engine::StateHasher& hasher) const {
    MachineBase::HashState(hasher);
    // Only the counts are hashed, so swapping one guest for another does not show in this part.
    hasher.Int(static_cast<int>(queueCustomers.size()))
        .Int(static_cast<int>(waitingCustomers.size()))
        .Int(totalCustomer);
}

}  // namespace velmora
