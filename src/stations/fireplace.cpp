#include "stations/fireplace.hpp"

#include <algorithm>
#include <string>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "core/widgets/mecanim_animation_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/ingredient_data.hpp"
#include "data/machine_data.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/time/time.hpp"
#include "level/add_to_queue_command.hpp"
#include "level/assistant_character.hpp"
#include "level/character_walk.hpp"
#include "level/customer_factory.hpp"
#include "level/game_controller.hpp"
#include "level/move_command.hpp"
#include "level/round_clock_controller.hpp"
#include "level/wait_command.hpp"
#include "stations/station_parts.hpp"

namespace velmora {

namespace {

template <class T>
void EraseGuest(std::vector<engine::Ref<T>>& list, const T& guest) {
    std::erase_if(list, [&](const engine::Ref<T>& entry) {
        const T* held = entry.get();
        return !held || held == &guest;
    });
}

void EraseObject(std::vector<engine::Ref<engine::GameObject>>& list,
                 const engine::GameObject& object) {
    std::erase_if(list, [&](const engine::Ref<engine::GameObject>& entry) {
        const engine::GameObject* held = entry.get();
        return !held || held == &object;
    });
}

}  // namespace

void Fireplace::OnEnable() {
    MachineBase::OnEnable();
    const MachineData* md = Initialise();
    if (isMachineUnlocked) {
        itemLeft = 0;  // the fire starts without logs
        timeLeft = 0;
        burnLeft_ = 0;
        if (md) {
            const int index = LevelIndex(md->activeTimes.size());
            if (index >= 0) {
                timeActiveMax = md->activeTimes[static_cast<std::size_t>(index)];
            }
        }
        ShowLogs();
        StartAsyncRoutine(SetSkinLater());
    }
    queueRoutine_ = StartRoutine(QueueLoop());
}

void Fireplace::OnDisable() {
    MachineBase::OnDisable();
    burnRoutine_ = 0;
    queueRoutine_ = 0;
    burning_ = false;
}

engine::Routine Fireplace::SetSkinLater() {
    co_await engine::wait::Seconds(kSkinDelay);
    if (MecanimAnimationController* fire = mecanimController.get()) {
        fire->SetMachineSkin(std::to_string(ItemLevel()));
        fire->PlayAnimation("Idle");
    }
}

void Fireplace::OnGameEnd() {
    CommonGameEnd();  // stops the burning and the queue with every other routine
    burnRoutine_ = 0;
    queueRoutine_ = 0;
    burning_ = false;
    if (RoundClockController* clock = activeClock.get()) {
        clock->HideClock();
    }
}

void Fireplace::PlayFire(const char* anim) {
    if (MecanimAnimationController* fire = mecanimController.get()) {
        fire->PlayAnimation(anim);
    }
}

void Fireplace::ShowLogs() {
    engine::GameObject* pictures = items.get();
    if (!pictures) {
        return;
    }
    for (std::size_t k = 0; k < pictures->childCount(); ++k) {
        pictures->child(k).SetActive(static_cast<int>(k) < itemLeft);
    }
}

engine::Vec3 Fireplace::PlaceOf(std::size_t index) const {
    const engine::GameObject* head = queueTarget.get();
    const engine::Vec3 origin = head ? head->transform().position() : TargetPosition();
    return origin + offSet * (designUnit * static_cast<float>(index));
}

bool Fireplace::IsWaiting(const CustomerController& guest) const {
    return std::any_of(
        waitingCustomers.begin(), waitingCustomers.end(),
        [&](const engine::Ref<CustomerController>& entry) { return entry.get() == &guest; });
}

void Fireplace::SendToCheckIn(CustomerController& guest) {
    guest.state = CustomerState::PreCheckIn;
    if (CustomerFactory* spawner = CustomerFactory::Instance(engine())) {
        spawner->TakeCustomer(guest);
    }
}

void Fireplace::TakeCustomer(engine::GameObject& object) {
    CustomerController* guest = object.GetComponent<CustomerController>();
    if (!guest) {
        return;
    }
    // A fire that is not part of this level warms nobody: its guests go straight to the line.
    if (!gameObject().activeInHierarchy() || !isMachineUnlocked ||
        guest->customerData.preCheckIn == 0) {
        guest->TintColor(freezeColor, 0);
        SendToCheckIn(*guest);
        return;
    }
    waitingCustomers.emplace_back(*guest);
    const std::size_t n = waitingCustomers.size();
    guest->AddCommand(std::make_unique<MoveCommand>(PlaceOf(n - 1)));
    guest->TintColor(freezeColor, kFrostAlpha);
    guest->subTimeElapse = 0;
    guest->InitSubClock(BuildRoundClock(object, "ColdClock", {}, designUnit));
    guest->AddCommand(std::make_unique<AddToQueueCommand>(*this));
    guest->AddCommand(std::make_unique<WaitCommand>(queueTarget, kPatience));
    engine::Ref<Fireplace> self(*this);
    guest->onCompletedAnimTimeOut.Add([self](CustomerController& who) {
        if (Fireplace* fire = self.get()) {
            fire->RemoveCustomerFromQueue(who);
        }
    });
    guest->onWaitTimeOut.Add([self](CustomerController& who) {
        if (Fireplace* fire = self.get()) {
            fire->RemoveCustomerFromWaiting(who);
        }
    });
}

void Fireplace::RemoveCustomerFromWaiting(CustomerController& guest) {
    EraseGuest(waitingCustomers, guest);
}

void Fireplace::RemoveCustomerFromQueue(CustomerController& guest) {
    guest.state = CustomerState::PreCheckIn;
    EraseObject(queueCustomers, guest.gameObject());
    EraseGuest(waitingCustomers, guest);
    totalCustomer = 0;
    // The completion hook fires once per wait, but the list must never hold a guest twice.
    EraseGuest(pendingCheckInCustomers, guest);
    pendingCheckInCustomers.emplace_back(guest);
}

bool Fireplace::CanProcessWork(int /*payload*/) const {
    return itemLeft > 0;
}

void Fireplace::OnSelect() {
    if (!CanAcceptTap()) {
        return;
    }
    QueueWalkAndWork(OwnPrecheck(&Fireplace::CanProcessWork));
}

void Fireplace::Work() {
    if (!CanProcessWork(0)) {
        workDone = true;  // nothing to burn: the step ends at once, without feedback
        return;
    }
    workDone = false;
    StartWorkRoutine(Step());
}

engine::Routine Fireplace::Step() {
    PlayClerk(AssistantCharacter::WORK);
    co_await RunWorkClock(false);
    itemLeft = std::max(itemLeft - 1, 0);
    ShowLogs();
    CompleteWork();
    workDone = true;
}

void Fireplace::CompleteWork() {
    if (timeRemain > 0) {
        PlayClerk(CharacterBase::IDLE);
    }
    if (stepRunning()) {
        // The step ends at its next frame and burns its log then, which lights the fire anew.
        SetTimeRemain(0, true);
        return;
    }
    timeRemain = 0;
    if (burnRoutine_ != 0) {
        StopRoutine(burnRoutine_);
    }
    burnRoutine_ = StartRoutine(Burn());
}

float Fireplace::burnFraction() const {
    if (!(timeActiveMax > 0)) {
        return 1;
    }
    return std::clamp(timeLeft / timeActiveMax, 0.0f, 1.0f);
}

engine::Routine Fireplace::Burn() {
    co_await engine::wait::NextFrame();
    PlayFire("Work");
    ++burns_;
    burning_ = true;
    timeLeft = timeActiveMax;
    burnLeft_ = engine::SecondsToMicros(std::max(timeActiveMax, 0.0f));
    while (burnLeft_ > 0) {
        const engine::Micros stepMicros = std::min(time().gameDeltaMicros(), burnLeft_);
        burnLeft_ -= stepMicros;
        timeLeft = static_cast<float>(engine::MicrosToSeconds(burnLeft_));
        if (RoundClockController* clock = activeClock.get()) {
            clock->SetFillAmount(burnFraction(), true);
        }
        const float step = static_cast<float>(engine::MicrosToSeconds(stepMicros));
        // Only guests standing in the queue warm; those still walking to it do not.
        for (const engine::Ref<engine::GameObject>& entry : queueCustomers) {
            engine::GameObject* object = entry.get();
            CustomerController* guest =
                object ? object->GetComponent<CustomerController>() : nullptr;
            if (!guest) {
                continue;
            }
            guest->FillSubClock(kWarmSeconds, step);
            guest->TintColor(freezeColor, std::clamp(1.0f - guest->subTimeElapse / kWarmSeconds,
                                                     0.0f, kFrostAlpha));
        }
        co_await engine::wait::NextFrame();
    }
    timeLeft = 0;
    burning_ = false;
    PlayFire("Idle");
    if (RoundClockController* clock = activeClock.get()) {
        clock->HideClock();
    }
    burnRoutine_ = 0;
}

void Fireplace::LayOutQueue() {
    for (std::size_t i = queueCustomers.size(); i-- > 0;) {
        if (engine::GameObject* object = queueCustomers[i].get()) {
            engine::Vec3 place = PlaceOf(i);
            WalkNear(*object, place);
        }
    }
}

engine::Routine Fireplace::QueueLoop() {
    for (;;) {
        co_await engine::wait::NextFrame();
        std::erase_if(queueCustomers,
                      [](const engine::Ref<engine::GameObject>& entry) { return !entry.get(); });
        LayOutQueue();
        engine::GameObject* head = queueCustomers.empty() ? nullptr : queueCustomers.front().get();
        const engine::GameObject* place = queueTarget.get();
        if (head && place &&
            (head->transform().position().xy() - place->transform().position().xy()).Length() <=
                kHeadRadius * designUnit) {
            CustomerController* guest = head->GetComponent<CustomerController>();
            if (guest && IsWaiting(*guest) && !guest->isTimedOut() &&
                !(guest->subTimeElapse < kWarmSeconds)) {
                LetThrough(*guest);
            } else if (totalCustomer != static_cast<int>(queueCustomers.size())) {
                totalCustomer = static_cast<int>(queueCustomers.size());
                StartRoutine(Announce(itemId));
            }
        }
        if (!pendingCheckInCustomers.empty()) {
            engine::Ref<CustomerController> next = pendingCheckInCustomers.front();
            pendingCheckInCustomers.erase(pendingCheckInCustomers.begin());
            if (CustomerController* guest = next.get()) {
                SendToCheckIn(*guest);
            }
        }
    }
}

engine::Routine Fireplace::Announce(int item) {
    co_await engine::wait::Seconds(kAnnounceDelay);
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->SendMessage(Message::CustomerOrder(item));
    }
}

void Fireplace::LetThrough(CustomerController& guest) {
    // Off the waiting list first: a guest is let through, and pays, once.
    EraseGuest(waitingCustomers, guest);
    if (!guest.StopWaiting(kLetThroughDelayMs)) {
        return;
    }
    int fee = 0;
    const auto* catalogue = HotelDataController::Instance(engine());
    if (const IngredientData* item = catalogue ? catalogue->GetIngredientById(itemId) : nullptr) {
        const int index = LevelIndex(item->golds.size());
        fee = index >= 0 ? item->golds[static_cast<std::size_t>(index)] : 0;
    }
    if (GameController* game = GameController::Instance(engine())) {
        game->AddCoinGain(fee);
    }
    guest.SpawnCoinEffect(fee);
    guest.SpawnTargetProp(static_cast<int>(CustomerController::Objective::Coin));
    guest.PlayAnimation(CustomerController::LIKE, false);
}

bool Fireplace::AcceptsRefill() const {
    const MachineBase* point = refiller.get();
    return point && !point->isWorkDone();
}

void Fireplace::Refill() {
    if (!AcceptsRefill()) {
        return;  // only the refill point's own step restocks the fire (not the magic hat)
    }
    itemLeft = itemMax;
    ShowLogs();
}

StationReport Fireplace::Report() const {
    StationReport report = MachineBase::Report();
    report.kind = KindName();
    report.state = burning_ ? "Working" : "Standby";
    report.stock = itemLeft;
    report.capacity = itemMax;
    return report;
}

void Fireplace::HashState(engine::StateHasher& hasher) const {
    MachineBase::HashState(hasher);
    hasher.Int(itemLeft).Int(burnLeft_).Int(totalCustomer);
    hasher.Int(static_cast<std::int64_t>(queueCustomers.size()));
    hasher.Int(static_cast<std::int64_t>(waitingCustomers.size()));
    hasher.Int(static_cast<std::int64_t>(pendingCheckInCustomers.size()));
}

}  // namespace velmora
