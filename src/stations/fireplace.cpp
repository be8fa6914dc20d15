/*
 * Warms frozen guests at a fire that the clerk feeds with logs, then passes them on to check-in.
 * TakeCustomer queues and tints a guest; the clerk's step uses up a log and starts Burn, which
 * warms the guests in the queue frame by frame. ServeHead lets a head go once it is warm enough
 * and takes its payment, and finished guests wait in pendingCheckInCustomers until AfterHead hands
 * them on. The clerk's step and the fire are separate routines, so the fire burns on while the
 * clerk is elsewhere.
 */
#include "stations/fireplace.hpp"

#include <algorithm>
#include <string>

#include "core/widgets/mecanim_animation_controller.hpp"
#include "data/machine_data.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/time/time.hpp"
#include "level/assistant_character.hpp"
#include "level/customer_factory.hpp"
#include "level/round_clock_controller.hpp"
#include "stations/station_parts.hpp"

namespace velmora {

void Fireplace::OnEnable() {
    const MachineData* md = Initialise();
    if (isMachineUnlocked) {
        itemLeft = 0;  // the fire starts without logs
        timeLeft = 0;
        burnLeft_ = 0;
        if (md) {
            const int index = LevelIndex(md->activeTimes.size());
            // A negative index means the level has no entry, and timeActiveMax then keeps the
            // value it had.
            if (index >= 0) {
                timeActiveMax = md->activeTimes[static_cast<std::size_t>(index)];
            }
        }
        ShowLogs();
        StartAsyncRoutine(SetSkinLater());
    }
    QueueStation::OnEnable();
}

void Fireplace::OnDisable() {
    QueueStation::OnDisable();
    // The id is cleared so that a later CompleteWork does not try to stop a burn that belongs to
    // the earlier enabling.
    burnRoutine_ = 0;
    burning_ = false;
}

engine::Routine Fireplace::SetSkinLater() {
    co_await engine::wait::Seconds(kSkinDelay);
    // Looked up after the wait, since the controller may have gone in the meantime.
    if (MecanimAnimationController* fire = mecanimController.get()) {
        fire->SetMachineSkin(std::to_string(ItemLevel()));
        fire->PlayAnimation("Idle");
    }
}

void Fireplace::OnGameEnd() {
    QueueStation::OnGameEnd();  // stops the burning and the queue with every other routine
    // The stopped burn never reaches its own closing lines, so its id, its flag and the clock are
    // put right here.
    burnRoutine_ = 0;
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
    // Child k shows while k is below itemLeft: with 2 logs and 3 pictures, children 0 and 1 are
    // visible and child 2 is hidden.
    for (std::size_t k = 0; k < pictures->childCount(); ++k) {
        pictures->child(k).SetActive(static_cast<int>(k) < itemLeft);
    }
}

bool Fireplace::IsWaiting(const CustomerController& guest) const {
    return std::any_of(waitingCustomers.begin(), waitingCustomers.end(),
                       [&](const engine::Ref<engine::GameObject>& entry) {
                           return entry.get() == &guest.gameObject();
                       });
}

void Fireplace::SendToCheckIn(CustomerController& guest) {
    guest.state = CustomerState::PreCheckIn;
    if (CustomerFactory* spawner = CustomerFactory::Instance(engine())) {
        spawner->TakeCustomer(guest);
    }
}

WaitTimes Fireplace::Patience(const CustomerController&) const {
    return kPatience;
}

void Fireplace::TakeCustomer(engine::GameObject& object) {
    CustomerController* guest = object.GetComponent<CustomerController>();
    if (!guest) {
        return;
    }
    // A fire that is not part of this level warms nobody: its guests go straight to the line.
    if (!gameObject().activeInHierarchy() || !isMachineUnlocked ||
        guest->customerData.preCheckIn == 0) {
        // Alpha 0 leaves no frost tint on a guest that skips the fire.
        guest->TintColor(freezeColor, 0);
        SendToCheckIn(*guest);
        return;
    }
    // A refused guest is left as it came, with neither tint nor cold clock.
    if (!TakeGuest(object)) {
        return;
    }
    guest->TintColor(freezeColor, kFrostAlpha);
    // Warmth counts from zero at this fire, because ServeHead compares this very value with
    // kWarmSeconds.
    guest->subTimeElapse = 0;
    guest->InitSubClock(BuildRoundClock(object, "ColdClock", {}, designUnit));
}

void Fireplace::OnGuestWaitEnded(CustomerController& guest) {
    RemoveCustomerFromWaiting(guest.gameObject());
}

void Fireplace::OnGuestCompleted(CustomerController& guest) {
    QueueStation::OnGuestCompleted(guest);
    // The state is set already while the guest waits in the pending list; SendToCheckIn sets it
    // again when it hands the guest over.
    guest.state = CustomerState::PreCheckIn;
    ListOnce(pendingCheckInCustomers, guest);
}

bool Fireplace::ServeHead(CustomerController& head) {
    if (!IsWaiting(head) || head.subTimeElapse < kWarmSeconds) {
        return false;  // still cold: announced
    }
    // Off the waiting list first: a guest is let through, and pays, once.
    RemoveCustomerFromWaiting(head.gameObject());
    // If the service is refused, nothing is paid and no animation plays, yet the result is still
    // true because the head is already off the waiting list.
    if (ServeAndHandOn(head, kLetThroughDelayMs, {})) {
        PayGuest(head, GoldsAtLevel(itemId));
        head.PlayAnimation(CustomerController::LIKE, false);
    }
    return true;
}

void Fireplace::AfterHead() {
    // The hand-over may come after the fireplace is gone, so the hook tests this reference before
    // using it.
    const engine::Ref<Fireplace> self(this);
    HandOnFirst(pendingCheckInCustomers, [self](CustomerController& guest) {
        if (Fireplace* fire = self.get()) {
            fire->SendToCheckIn(guest);
        }
    });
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
    // The log goes only when the clock has run out, not when the step starts, so a step stopped
    // midway costs none.
    itemLeft = std::max(itemLeft - 1, 0);
    ShowLogs();
    CompleteWork();
    workDone = true;
}

void Fireplace::CompleteWork() {
    // Time left on the work clock means the clerk is still in the work pose, so it is put back to
    // idle.
    if (timeRemain > 0) {
        PlayClerk(CharacterBase::IDLE);
    }
    if (stepRunning()) {
        // The step ends at its next frame and burns its log then, which lights the fire anew.
        SetTimeRemain(0, true);
        return;
    }
    timeRemain = 0;
    // A new log replaces the burn under way and does not add to it: with 3 of 10 seconds left, the
    // fire goes back to 10, not to 13.
    if (burnRoutine_ != 0) {
        StopRoutine(burnRoutine_);
    }
    burnRoutine_ = StartRoutine(Burn());
}

float Fireplace::burnFraction() const {
    // Avoids dividing by zero. The negated test also catches a NaN, which a plain comparison with
    // <= 0 would let through.
    if (!(timeActiveMax > 0)) {
        return 1;
    }
    return std::clamp(timeLeft / timeActiveMax, 0.0f, 1.0f);
}

engine::Routine Fireplace::Burn() {
    // Without this wait, a burn time of zero could clear burnRoutine_ before CompleteWork has
    // stored the new id in it, leaving a stale id behind.
    co_await engine::wait::NextFrame();
    PlayFire("Work");
    ++burns_;
    burning_ = true;
    timeLeft = timeActiveMax;
    burnLeft_ = engine::SecondsToMicros(std::max(timeActiveMax, 0.0f));
    while (burnLeft_ > 0) {
        // The last step is cut to what is left: with 0.25 s remaining and a 0.4 s frame, guests
        // get 0.25 s of warmth. The steps of a full burn thus add up to exactly its length, and a
        // frame with no game time burns nothing.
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
            // The frost fades as warmth grows: a half-warmed guest gets alpha 0.5, or kFrostAlpha
            // if that is lower. The cap keeps the tint at its starting strength until the falling
            // value drops below it.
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

bool Fireplace::AcceptsRefill() const {
    // The point counts as restocking only while its own step is unfinished, so a Refill call must
    // come before that step sets its work as done.
    const MachineBase* point = refiller.get();
    return point && !point->isWorkDone();
}

void Fireplace::Refill() {
    if (!AcceptsRefill()) {
        return;  // only the refill point's own step restocks the fire (not the magic hat)
    }
    // Fills up to the maximum whatever is left: 1 log of 3 becomes 3, not 4.
    itemLeft = itemMax;
    ShowLogs();
}

StationReport Fireplace::Report() const {
    StationReport report = QueueStation::Report();
    report.kind = KindName();
    // The state follows the fire, not the clerk, so it reads Standby during a work step when
    // nothing burns yet.
    report.state = burning_ ? "Working" : "Standby";
    report.stock = itemLeft;
    report.capacity = itemMax;
    return report;
}

void Fireplace::HashState(engine::StateHasher& hasher) const {
    QueueStation::HashState(hasher);
    // The countdown is hashed from the counter that drives it; timeLeft is only a float derived
    // from it for display and reports nothing more.
    hasher.Int(itemLeft).Int(burnLeft_);
    hasher.Int(static_cast<std::int64_t>(pendingCheckInCustomers.size()));
}

}  // namespace velmora
