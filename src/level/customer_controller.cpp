/*
 * Runs a guest's waits: how patience drains, what the clock shows, and what is counted when the
 * guest is served or gives up. DoWait starts WaitRoutine, which advances elapsed_ by game time
 * each frame. The wait ends in TimeOut when patience runs out, or in StopWaiting, which books the
 * gains and starts Served to finish the active command after a delay. The flags waitActive_,
 * timedOut_ and gameEnded_ decide which of these may still act, and waitNumber_ keeps a late
 * Served away from a newer wait.
 */
#include "level/customer_controller.hpp"

#include <algorithm>

#include "core/audio_controller.hpp"
#include "core/message_manager.hpp"
#include "engine/anim/animator.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/time/time.hpp"
#include "level/body_facing.hpp"

namespace velmora {

namespace {

// Phase lengths beyond any level's reach (a wait without patience) stay finite in microseconds.
constexpr engine::Micros kForever = engine::Micros{1} << 60;

engine::Micros PhaseMicros(float seconds) {
    // Written as a negated test so that NaN gives 0 too, like zero and negative lengths.
    if (!(seconds > 0)) {
        return 0;
    }
    // Tested before converting, so that huge values cannot overflow. 1e12 seconds are 1e18
    // microseconds, just under kForever (about 1.15e18), so the result never drops as seconds
    // grow.
    if (seconds >= 1e12f) {
        return kForever;
    }
    return engine::SecondsToMicros(static_cast<double>(seconds));
}

engine::Micros TotalMicros(const WaitTimes& times) {
    engine::Micros total = 0;
    for (float t : times) {
        // Capping at every step keeps each sum at 2^61 or less, well within 64 bits.
        total = std::min(kForever, total + PhaseMicros(t));
    }
    return total;
}

// A phase without length counts as full, which also avoids dividing by zero. Otherwise 2 s of an 8
// s phase give 0.25.
float Fraction(engine::Micros part, engine::Micros whole) {
    return whole > 0
               ? std::clamp(
                     static_cast<float>(static_cast<double>(part) / static_cast<double>(whole)),
                     0.0f, 1.0f)
               : 1.0f;
}

}  // namespace

void CustomerController::OnEnable() {
    state = CustomerState::Start;
    conditionWait_ = false;
    isHappy = true;
    isLike = true;
    roomCheckoutReward = 0;
    preCheckInCompleted = 0;
    gameEnded_ = false;
    timedOut_ = false;
    ClearCommands();
    clock_ = clockBack;
    if (engine::GameObject* coin = coinTextObj.get()) {
        coin->SetActive(false);
    }
    ApplyCoinBoostLook();
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->AddSubcriber(VekMessageType::OnGameEnd, this);
        bus->AddSubcriber(VekMessageType::OnGamePlay, this);
    }
    // Comes last because the loop's first turn runs at once and must find the state reset and the
    // ring emptied.
    CharacterBase::OnEnable();
}

void CustomerController::Start() {
    if (engine::GameObject* marker = happyStatus.get()) {
        marker->SetActive(false);
    }
    markerShown_ = false;
}

void CustomerController::OnDisable() {
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->RemoveSubcriber(VekMessageType::OnGameEnd, this);
        bus->RemoveSubcriber(VekMessageType::OnGamePlay, this);
    }
    CharacterBase::OnDisable();
}

void CustomerController::OnDestroy() {
    for (auto& prop : flying_) {
        // The list holds references only: props already gone read as null and are skipped.
        if (engine::GameObject* object = prop.get()) {
            engine().Destroy(object);
        }
    }
    flying_.clear();
    if (ICustomerSpawner* owner = spawner.get()) {
        owner->DisposeCustomer(gameObject());
    }
}

// The flip argument is ignored, since FaceTarget turns the guest. The name is recorded even when
// there is no animator to play it.
void CustomerController::PlayAnimation(const std::string& anim, bool) {
    lastAnimation_ = anim;
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
        animator->Play(anim);
    }
}

void CustomerController::PlaySound(const std::string& clip) {
    if (AudioController* audio = AudioController::Instance(engine())) {
        audio->PlaySfx(clip);
    }
}

void CustomerController::Count(void (ILevelCounters::*add)(int), int amount) {
    if (ILevelCounters* level = counters.get()) {
        (level->*add)(amount);
    }
}

bool CustomerController::NeverRunsOutOfPatience() const {
    // The first two levels of the first hotel teach the game: nobody leaves in anger there.
    return rules.hotel == 1 && (rules.level == 1 || rules.level == 2);
}

void CustomerController::FaceTarget() {
    engine::GameObject* turned = body ? body.get() : &gameObject();
    const engine::GameObject* at = target.get();
    if (!at) {
        return;
    }
    const bool leftOfTarget = gameObject().transform().position().x < at->transform().position().x;
    SetTurned(*turned, leftOfTarget);
}

void CustomerController::DoWait(const WaitTimes& times) {
    StopWaitRoutine();
    timedOut_ = false;
    ++waitNumber_;
    // Remembered so that Served can clear exactly this command. 0 stands for no active command, as
    // serials start at 1.
    waitSerial_ = activeCommand() ? activeCommand()->serial() : 0;
    waitTimes = times;
    // The bonus lengthens the first phase only: times of 10, 5 and 5 s with a bonus of 2 make a
    // wait of 22 s.
    waitTimes[0] += rules.greenTimePlus;
    FaceTarget();
    UpdateHappyStatus(isHappy);
    // After the game's end the wait stays inactive, so ResetWaitClock and StopWaiting refuse to
    // act on it.
    waitActive_ = !gameEnded_;
    if (gameEnded_) {
        return;
    }
    // A wait without a patience limit starts no routine, so it cannot time out. waitActive_ stays
    // true, and StopWaiting can still end it.
    if (waitTimes[0] > kNoPatience) {
        if (RoundClockController* sub = subClock_.get()) {
            sub->SetFillAmount(0.0f, true);
        }
        PlaySound(bubbleUpClip);
        return;
    }
    waitRoutine_ = StartRoutine(WaitRoutine());
}

bool CustomerController::IsWaitDone() const {
    if (waitTimes[0] > kNoPatience) {
        return false;
    }
    // Serving and timing out both set elapsed_ to 0 but zero waitTimes only after their delay.
    // Until then this reads false for a wait of some length; afterwards 0 >= 0 reads true.
    return elapsed_ >= TotalMicros(waitTimes);
}

void CustomerController::StopWaitRoutine() {
    if (waitRoutine_ != 0) {
        StopRoutine(waitRoutine_);
        waitRoutine_ = 0;
    }
}

engine::Routine CustomerController::WaitRoutine() {
    if (ICustomerSpawner* owner = spawner.get()) {
        owner->AddCustomerToWaiting(gameObject());
    }
    elapsed_ = 0;
    timeEslapse = 0;
    IsWaiting = true;
    PlaySound(bubbleUpClip);
    isLike = true;
    bool likedBefore = isLike;
    bool bored = false;
    const engine::Micros w0 = PhaseMicros(waitTimes[0]);
    const engine::Micros w1 = PhaseMicros(waitTimes[1]);
    const engine::Micros w2 = PhaseMicros(waitTimes[2]);
    const engine::Micros total = w0 + w1 + w2;
    // The test includes equality, so even a wait of zero length lasts at least one frame.
    while (elapsed_ <= total) {
        co_await engine::wait::NextFrame();
        elapsed_ += time().gameDeltaMicros();
        if (NeverRunsOutOfPatience() && elapsed_ >= w0 + w1) {
            // Holds the clock one second before the end, or at the start of the third phase if
            // that is shorter than a second. Phases of 10, 5 and 5 s stop at 19 s. As elapsed_
            // cannot pass total, the loop goes on until the guest is served or the wait is
            // stopped.
            elapsed_ = std::min(elapsed_, std::max(w0 + w1, total - engine::kMicrosPerSecond));
        }
        timeEslapse = static_cast<float>(engine::MicrosToSeconds(elapsed_));
        RoundClockController* face = clock_.get();
        if (elapsed_ < w0) {
            if (face) {
                face->SetFillAmount(Fraction(elapsed_, w0), 0);
            }
        } else if (elapsed_ < w0 + w1) {
            isLike = false;
            if (face) {
                face->SetFillAmount(Fraction(elapsed_ - w0, w1), 1);
            }
        } else if (elapsed_ < total) {
            isLike = false;
            // Plays the bored animation and sound once per wait, even if ResetWaitClock sends the
            // clock back and this phase is reached again.
            if (!bored) {
                bored = true;
                PlayAnimation(BORED, false);
                PlaySound(customerAngry);
            }
            if (face) {
                face->SetFillAmount(Fraction(elapsed_ - w0 - w1, w2), 2);
            }
        }
        // ResetWaitClock can set isLike back to true, so a change in either direction updates the
        // marker.
        if (isLike != likedBefore) {
            likedBefore = isLike;
            UpdateHappyStatus(isHappy && isLike);
        }
    }
    TimeOut();
    co_await engine::wait::Seconds(kMadSeconds);
    // The id and the times are cleared before the event fires. A handler that begins a new wait
    // would otherwise stop this very routine through StopWaitRoutine, or have its new times wiped.
    waitRoutine_ = 0;
    waitTimes = {0, 0, 0};
    onCompletedAnimTimeOut.Fire(*this);
    ChangeClockType(false);
    isLike = true;
}

void CustomerController::TimeOut() {
    // Set before any event fires, so a handler that calls StopWaiting is refused and the guest is
    // not counted twice.
    waitActive_ = false;
    timedOut_ = true;
    PlaySound(bubbleDownClip);
    // A guest lost in one of these three states counts as gone; in any other state it is the
    // service that counts as missed.
    const bool inLine = state == CustomerState::Start || state == CustomerState::PreCheckIn ||
                        state == CustomerState::PreCheckOut;
    Count(inLine ? &ILevelCounters::AddGuestOut : &ILevelCounters::AddNoServeCount, 1);
    // Carries this wait's mood into the visit's: once false, isHappy stays false for later waits
    // until the guest is enabled again.
    isHappy = isHappy && isLike;
    UpdateHappyStatus(false);
    if (RoundClockController* face = clock_.get()) {
        face->HideClock();
    }
    RemoveActiveProp();
    onWaitTimeOut.Fire(*this);
    PlayAnimation(MAD, false);
    elapsed_ = 0;
    timeEslapse = 0;
    IsWaiting = false;
}

void CustomerController::ResetWaitClock() {
    if (!waitActive_ || timedOut_ || gameEnded_) {
        return;
    }
    // The wait routine adds the frame's game time to this and redraws the clock from it.
    elapsed_ = 0;
    timeEslapse = 0;
    isLike = true;
}

bool CustomerController::StopWaiting(int delay) {
    if (!waitActive_ || timedOut_ || gameEnded_) {
        return false;
    }
    waitActive_ = false;
    StopWaitRoutine();
    IsWaiting = false;
    PlaySound(customerHappy);
    // Settled before the gains below, because the happy gain at check-out depends on it.
    isHappy = isHappy && isLike;
    UpdateHappyStatus(false);
    if (isLike) {
        SpawnThankEffect();
        Count(&ILevelCounters::AddLikeGain, 1);
        SpawnTargetProp(static_cast<int>(Objective::Like));
    }
    // Coins are booked at check-out only, and whatever the guest's mood: one served late still
    // pays but brings no like or happy gain.
    if (state == CustomerState::PreCheckOut) {
        if (isHappy) {
            Count(&ILevelCounters::AddHappyGain, 1);
            SpawnHappyEffect();
        }
        Count(&ILevelCounters::AddCoinGain, roomCheckoutReward);
        SpawnCoinEffect(roomCheckoutReward);
    }
    // Drops the waiting steps but not the active command, which Served clears once the delay is
    // over.
    ClearCommands();
    PlaySound(successOrderClip);
    if (RoundClockController* face = clock_.get()) {
        face->HideClock();
    }
    RemoveActiveProp();
    onWaitTimeOut.Fire(*this);
    elapsed_ = 0;
    timeEslapse = 0;
    StartAsyncRoutine(Served(delay, waitNumber_));
    return true;
}

engine::Routine CustomerController::Served(int delay, std::uint64_t waitNumber) {
    // The delay is in milliseconds of real time, and a negative one counts as 0.
    co_await engine::wait::RealSeconds(std::max(0, delay) / 1000.0);
    // The level may have ended meanwhile (it cleared the route itself), or a new wait begun.
    if (gameEnded_ || waitNumber != waitNumber_) {
        co_return;
    }
    if (waitSerial_ != 0) {
        ClearActiveCommandIf(waitSerial_);
    }
    waitTimes = {0, 0, 0};
    onCompletedAnimTimeOut.Fire(*this);
    ChangeClockType(false);
    isLike = true;
}

void CustomerController::ChangeClockType(bool isFront) {
    // Only the back clock is hidden here, even when it is chosen again; a front clock is left as
    // it is.
    if (clock_ && clock_ == clockBack) {
        clock_->HideClock();
    }
    clock_ = isFront ? clockFront : clockBack;
}

void CustomerController::HashState(engine::StateHasher& hasher) const {
    CharacterBase::HashState(hasher);
    hasher.Int(static_cast<std::int32_t>(state)).Int(roomCheckoutReward).Int(preCheckInCompleted);
    // Each flag has its own bit, so no two combinations share a word: happy, liking and waiting
    // alone give 7.
    hasher.Word((isHappy ? 1u : 0u) | (isLike ? 2u : 0u) | (IsWaiting ? 4u : 0u) |
                (conditionWait_ ? 8u : 0u) | (waitActive_ ? 16u : 0u) | (timedOut_ ? 32u : 0u) |
                (gameEnded_ ? 64u : 0u) | (markerShown_ ? 128u : 0u));
    hasher.Int(elapsed_).Real(subTimeElapse);
    for (float t : waitTimes) {
        // Capped so that an endless wait hashes as a plain finite number.
        hasher.Real(std::min(t, 1e9f));
    }
}

}  // namespace velmora
