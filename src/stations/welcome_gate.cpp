#include "stations/welcome_gate.hpp"

#include <algorithm>
#include <memory>

#include "data/hotel_data_controller.hpp"
#include "data/ingredient_data.hpp"
#include "data/machine_data.hpp"
#include "engine/anim/animator.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/time/time.hpp"
#include "level/assistant_character.hpp"
#include "level/customer_controller.hpp"
#include "level/customer_factory.hpp"
#include "level/dispose_command.hpp"
#include "level/round_clock_controller.hpp"

namespace velmora {

namespace {

// Kinds of content error, logged once each; the base's kinds are 0 to 2.
constexpr int kNoSpawner = 8;
constexpr int kNoToll = 9;

}  // namespace

void WelcomeGate::OnEnable() {
    QueueStation::OnEnable();
    const MachineData* md = Initialise();
    if (isMachineUnlocked) {
        timeLeft = 0;
        openMicros_ = 0;
        timeActiveMax = 0;
        if (md && !md->count.empty()) {
            timeActiveMax = static_cast<float>(
                md->count[static_cast<std::size_t>(LevelIndex(md->count.size()))]);
        }
        openMaxMicros_ = engine::SecondsToMicros(std::max(0.0f, timeActiveMax));
        PlayGate(AssistantCharacter::IDLE);
    }
}

// --- guests -----------------------------------------------------------------------------------

void WelcomeGate::TakeCustomer(engine::GameObject& object) {
    CustomerController* guest = object.GetComponent<CustomerController>();
    if (!guest) {
        return;
    }
    // A gate that cannot be opened in this level would only let the guest run out of patience:
    // it goes on to the check-in line as if there were no gate.
    if (!gameObject().activeInHierarchy() || !isMachineUnlocked) {
        CustomerFactory* spawner = CustomerFactory::Instance(engine());
        guest->state = CustomerState::PreCheckIn;
        if (spawner) {
            spawner->TakeCustomer(*guest);
        } else {
            LogContentErrorOnce(kNoSpawner, "the gate has no guest spawner to send guests on to");
        }
        return;
    }
    TakeGuest(object);
}

WaitTimes WelcomeGate::Patience(const CustomerController& /*guest*/) const {
    return DeskPatience(receiptTableId, kYellowSeconds, kRedSeconds, kDeskFallbackSeconds);
}

void WelcomeGate::RouteAfterWait(CustomerController& guest) {
    // Reached only by a guest out of patience: a served guest's tasks were cleared.
    if (CustomerFactory* spawner = CustomerFactory::Instance(engine())) {
        guest.AddCommand(spawner->GetMoveOutCommand(guest.gameObject()));
    }
    guest.AddCommand(std::make_unique<DisposeCommand>());
}

bool WelcomeGate::ServeHead(CustomerController& head) {
    if (head.preCheckInCompleted != 0) {
        return true;  // passing already, it leaves the queue through its hook
    }
    if (!isOpen()) {
        return false;
    }
    const engine::Ref<WelcomeGate> self(this);
    const bool served = ServeAndHandOn(head, kPassDelayMs, [self](CustomerController& guest) {
        WelcomeGate* gate = self.get();
        CustomerFactory* spawner = gate ? CustomerFactory::Instance(gate->engine()) : nullptr;
        if (spawner) {
            guest.state = CustomerState::PreCheckIn;
            spawner->TakeCustomer(guest);
        }
    });
    if (served) {
        LetPass(head);
    }
    // A head not waiting yet passes at a later frame; it is not announced meanwhile.
    return true;
}

void WelcomeGate::LetPass(CustomerController& guest) {
    ++guest.preCheckInCompleted;
    ++passed_;
    RemoveCustomerFromWaiting(guest.gameObject());
    PayGuest(guest, Toll());
    StartAsyncRoutine(Cheer(engine::Ref<CustomerController>(guest)));
}

engine::Routine WelcomeGate::Cheer(engine::Ref<CustomerController> guest) {
    co_await engine::wait::RealSeconds(kLikeDelaySeconds);
    CustomerController* customer = guest.get();
    if (!customer || customer->gameEnded()) {
        co_return;
    }
    customer->PlayAnimation(CustomerController::LIKE, false);
    customer->state = CustomerState::PreCheckIn;
}

int WelcomeGate::Toll() const {
    const HotelDataController* hotels = HotelDataController::Instance(engine());
    const IngredientData* item = hotels ? hotels->GetIngredientById(itemId) : nullptr;
    if (!item || item->golds.empty()) {
        LogContentErrorOnce(kNoToll, "the gate's item has no coin values: its toll is 0");
        return 0;
    }
    // The gate's own level picks the value, not the item's.
    return item->golds[static_cast<std::size_t>(LevelIndex(item->golds.size()))];
}

// --- the clerk's work and the open time --------------------------------------------------------

void WelcomeGate::OnSelect() {
    if (CanAcceptTap()) {
        QueueWalkAndWork();  // no precondition: opening an open gate restarts its time
    }
}

void WelcomeGate::Work() {
    workDone = false;
    PlayClerk(AssistantCharacter::WORK);
    StartWorkRoutine(Step());
}

engine::Routine WelcomeGate::Step() {
    co_await RunWorkClock(false);
    CompleteWork();
    workDone = true;
}

void WelcomeGate::CompleteWork() {
    if (!isMachineUnlocked) {
        return;
    }
    if (timeRemain > 0) {
        PlayClerk(AssistantCharacter::IDLE);  // the step was cut short
    }
    if (stepRunning()) {
        // The gate opens now; the clerk's task ends with it instead of at the step's next frame,
        // which would open the gate a second time.
        StopWorkRoutine();
        HideWorkClock();
        workDone = true;
    }
    timeRemain = 0;
    openMicros_ = openMaxMicros_;
    timeLeft = timeActiveMax;
    PlayGate("Work");
    if (openMicros_ <= 0) {
        Close();  // an open time of zero: the gate shuts at once
    }
}

void WelcomeGate::Update() {
    if (openMicros_ <= 0) {
        return;
    }
    openMicros_ = std::max<engine::Micros>(0, openMicros_ - time().gameDeltaMicros());
    timeLeft = static_cast<float>(engine::MicrosToSeconds(openMicros_));
    if (openMicros_ == 0) {
        Close();
        return;
    }
    if (RoundClockController* face = clock.get()) {
        // An open time of zero shows a full clock.
        const float fraction = openMaxMicros_ > 0 ? static_cast<float>(openMicros_) /
                                                        static_cast<float>(openMaxMicros_)
                                                  : 1.0f;
        face->SetFillAmount(std::clamp(fraction, 0.0f, 1.0f), true);
    }
}

void WelcomeGate::Close() {
    timeLeft = 0;
    if (RoundClockController* face = clock.get()) {
        face->SetFillAmount(1.0f, true);
        face->HideClock();
    }
    PlayGate(AssistantCharacter::IDLE);
}

void WelcomeGate::PlayGate(const char* state) {
    if (engine::Animator* body = gate.get()) {
        body->Play(state);
    }
}

StationReport WelcomeGate::Report() const {
    StationReport report = QueueStation::Report();
    report.kind = KindName();
    if (!stepRunning()) {
        report.state = isOpen() ? "Open" : "Closed";
    }
    return report;
}

void WelcomeGate::HashState(engine::StateHasher& hasher) const {
    QueueStation::HashState(hasher);
    hasher.Int(static_cast<int>(openMicros_ / 1000)).Int(passed_);
}

}  // namespace velmora
