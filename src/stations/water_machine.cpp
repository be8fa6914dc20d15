/*
 * Runs a drink dispenser from one routine that counts brewLeft_ down frame by frame while the
 * level plays. When the count runs out, CompleteWork fills places_ and sets state to Completed,
 * which idles the countdown until Work hands the clerk a cup and calls StartBrewing. brewLeft_ is
 * the exact count in whole microseconds; timeRemain is its float copy in seconds for the clock and
 * the report, so the two must change together.
 */
#include "stations/water_machine.hpp"

#include <algorithm>
#include <string>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "core/widgets/mecanim_animation_controller.hpp"
#include "data/machine_data.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/time/time.hpp"
#include "level/assistant_character.hpp"
#include "level/round_clock_controller.hpp"
#include "stations/station_parts.hpp"

namespace velmora {

void WaterMachine::OnEnable() {
    MachineBase::OnEnable();
    const MachineData* md = Initialise();
    if (isMachineUnlocked) {
        places_.DisposeAll();
        maxFood = places_.SetUp(spawnsPos, LevelIndex(spawnsPos.size()), md ? &md->count : nullptr,
                                md ? LevelIndex(md->count.size()) : 0, maxFood, id);
        StartAsyncRoutine(SetSkinLater());
    }
    brewing_ = StartRoutine(Brew());
}

engine::Routine WaterMachine::SetSkinLater() {
    co_await engine::wait::Seconds(kSkinDelay);
    if (animationController) {
        animationController->SetMachineSkin(std::to_string(ItemLevel()));
    }
}

void WaterMachine::OnGameStart() {
    // The first batch starts brewing with the level.
    levelStarted_ = true;
    // Has to come before StartBrewing, which copies workDuration into the countdown.
    ComputeWorkDuration();
    StartBrewing();
}

void WaterMachine::OnGamePlay() {
    if (animationController) {
        animationController->Resume();
    }
}

void WaterMachine::OnGamePause() {
    if (animationController) {
        animationController->Pause();
    }
}

// Progress made so far is dropped: with a 6 s period and 2 s left, taking a cup puts the countdown
// back to 6 s.
void WaterMachine::StartBrewing() {
    state = MachineStates::Working;
    if (animationController) {
        animationController->PlayAnimation("Work");
    }
    timeRemain = workDuration;
    brewLeft_ = engine::SecondsToMicros(workDuration);
    ShowPart(smoke, true);
}

engine::Routine WaterMachine::Brew() {
    for (;;) {
        co_await engine::wait::NextFrame();
        if (!levelStarted_ || !isPlaying || state != MachineStates::Working) {
            continue;
        }
        brewLeft_ -= time().gameDeltaMicros();
        // The last frame may overshoot: 10 ms left less a 16 ms frame gives -6 ms, which is shown
        // as 0. CompleteWork then zeroes the count, so the excess is not carried into the next
        // period.
        timeRemain =
            static_cast<float>(engine::MicrosToSeconds(std::max<engine::Micros>(brewLeft_, 0)));
        if (brewLeft_ <= 0) {
            CompleteWork();
        } else if (workClock && workDuration > 0) {
            workClock->SetFillAmount(1.0f - timeRemain / workDuration, true);
        }
    }
}

void WaterMachine::CompleteWork() {
    if (!isMachineUnlocked) {
        return;
    }
    if (workClock) {
        workClock->SetFillAmount(1.0f, true);
    }
    HideWorkClock();
    timeRemain = 0;
    brewLeft_ = 0;
    state = MachineStates::Completed;
    if (animationController) {
        animationController->PlayAnimation("Completed");
    }
    if (ticking_ != 0) {
        // An earlier effect left running would hide the new one too soon: with tickSeconds at 1
        // and a batch 0.6 s after the last, it would vanish after 0.4 s.
        StopRoutine(ticking_);
    }
    ticking_ = StartRoutine(PlayTick());
    ShowPart(smoke, false);
    places_.Fill(engine(), itemId, maxFood);
    ++batches_;
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->SendMessage(Message(VekMessageType::OnDataChange));
    }
}

engine::Routine WaterMachine::PlayTick() {
    ShowPart(tick, true);
    co_await engine::wait::Seconds(tickSeconds);
    ShowPart(tick, false);
    ticking_ = 0;
}

bool WaterMachine::CanCharacterHoldItem(int /*payload*/) const {
    return character && character->CanHoldItem();
}

void WaterMachine::OnSelect() {
    if (!CanAcceptTap()) {
        return;
    }
    // The precheck runs through a Ref, so it answers false once the station is gone.
    engine::Ref<WaterMachine> self(this);
    QueueWalkAndWork(
        [self](std::int32_t payload) { return self && self->CanCharacterHoldItem(payload); });
}

void WaterMachine::Work() {
    workDone = false;
    if (places_.Empty()) {
        StartWorkRoutine(FailStep(BubbleType::WORKING, itemId, 1.0));
        return;
    }
    // This also proves that character is not null before TakeItem uses it. The empty test comes
    // first, so full hands at an empty machine still show WORKING.
    if (!CanCharacterHoldItem(0)) {
        StartWorkRoutine(FailStep(BubbleType::FULLHAND, itemId, 1.0));
        return;
    }
    if (Food* cup = places_.TakeOldest()) {
        character->TakeItem(*cup);
    }
    // Taking a cup starts a full period again; the cups left stay until it ends.
    StartBrewing();
    workDone = true;
}

StationReport WaterMachine::Report() const {
    StationReport report = MachineBase::Report();
    report.kind = KindName();
    report.state = MachineStateName(state);
    report.stock = places_.Count();
    report.capacity = maxFood;
    // A finished batch reports 0 rather than 1, since state is Completed by then. While brewing,
    // 1.5 s left of 6 s gives 0.75.
    report.workFraction = state == MachineStates::Working && workDuration > 0
                              ? std::clamp(1.0f - timeRemain / workDuration, 0.0f, 1.0f)
                              : 0.0f;
    return report;
}

void WaterMachine::HashState(engine::StateHasher& hasher) const {
    MachineBase::HashState(hasher);
    hasher.Int(static_cast<int>(state)).Int(brewLeft_).Int(places_.Count()).Int(maxFood);
}

}  // namespace velmora
