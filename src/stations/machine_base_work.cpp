/*
 * Turns a tap into clerk commands, a walk and then the work, and runs the timed step behind that
 * work. A station has one step at a time, held in workRoutine_; starting a step stops the one
 * before. workDone reports to the clerk that a step is over. RunWorkClock counts in whole
 * microseconds and publishes the rest as timeRemain, which other code may write to cut the step
 * short.
 */
#include "stations/machine_base.hpp"

#include <algorithm>
#include <memory>

#include "core/audio_controller.hpp"
#include "engine/engine.hpp"
#include "engine/routine/routine_scheduler.hpp"
#include "engine/scene/game_object.hpp"
#include "level/assistant_character.hpp"
#include "level/condition_move_command.hpp"
#include "level/move_command.hpp"
#include "level/round_clock_controller.hpp"
#include "level/work_command.hpp"

// The tap's tasks and the work step of every station.

namespace velmora {

// --- taps -----------------------------------------------------------------------------------

bool MachineBase::CanAcceptTap() const {
    AssistantCharacter* clerk = character.get();
    return clerk && isPlaying && isMachineUnlocked && clerk->CanAddCommand();
}

void MachineBase::QueueWalkAndWork(PrecheckDelegate precheck, std::int32_t payload) {
    QueueWalkAndWork(TargetPosition(), std::move(precheck), payload);
}

void MachineBase::QueueWalkAndWork(engine::Vec3 walkTo, PrecheckDelegate precheck,
                                   std::int32_t payload) {
    AssistantCharacter* clerk = character.get();
    if (!clerk) {
        return;
    }
    // An empty precheck gives a plain walk, and payload then goes unused.
    if (precheck) {
        clerk->AddCommand(
            std::make_unique<ConditionMoveCommand>(walkTo, std::move(precheck), payload, indexTag));
    } else {
        clerk->AddCommand(std::make_unique<MoveCommand>(walkTo, indexTag));
    }
    clerk->AddCommand(std::make_unique<WorkCommand>(*this));
}

// --- work step ------------------------------------------------------------------------------

void MachineBase::StartWorkRoutine(engine::Routine routine) {
    // Also clears the old step's flags, so a pending finish request cannot reach the new step.
    StopWorkRoutine();
    if (!gameObject().activeInHierarchy()) {
        workDone = true;  // nothing can run on an inactive station; the clerk must not wait
        return;
    }
    workRoutine_ = StartRoutine(std::move(routine));
}

void MachineBase::StopWorkRoutine() {
    if (workRoutine_ != 0) {
        StopRoutine(workRoutine_);
        workRoutine_ = 0;
    }
    stepRunning_ = false;
    finishNow_ = false;
}

// A step that ends by itself does not clear workRoutine_ here, so a nonzero id proves nothing and
// the scheduler is asked.
bool MachineBase::workRoutineRunning() const {
    return workRoutine_ != 0 && engine().routines().IsRunning(workRoutine_);
}

void MachineBase::SetTimeRemain(double seconds, bool finishAtNextFrame) {
    remainMicros_ = engine::SecondsToMicros(std::max(0.0, seconds));
    timeRemain = static_cast<float>(engine::MicrosToSeconds(remainMicros_));
    // Kept equal to timeRemain, or RunWorkClock would take this call for an outside write.
    remainShown_ = timeRemain;
    finishNow_ = finishAtNextFrame;
}

// The feedback comes at once, but workDone is set only after the delay, with or without a clerk.
engine::Routine MachineBase::FailStep(BubbleType bubble, int itemId, double seconds) {
    if (AssistantCharacter* clerk = character.get()) {
        PlaySfx(clerk->errorHandClip);
        PlayClerk(AssistantCharacter::FAIL);
        clerk->ThrowBubble(bubble, itemId);
    }
    co_await engine::wait::Seconds(seconds);
    workDone = true;
}

engine::Routine MachineBase::RunWorkClock(bool cookingClock) {
    // Marks the step as running for as long as this frame lives, also when it is stopped.
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(stepRunning_);

    // stepMicros_ is the divisor in show, so a very short workDuration is raised to
    // kMinStepMicros.
    stepMicros_ = std::max(engine::SecondsToMicros(workDuration), kMinStepMicros);
    SetTimeRemain(engine::MicrosToSeconds(stepMicros_));
    auto show = [this, cookingClock] {
        if (RoundClockController* clock = workClock.get()) {
            // With 1 s left of a 4 s step the clock shows 1 - 1/4 = 0.75.
            const float fraction = std::clamp(
                1.0f - static_cast<float>(remainMicros_) / static_cast<float>(stepMicros_), 0.0f,
                1.0f);
            if (cookingClock) {
                clock->SetFillAmount(fraction, true);
            } else {
                clock->SetFillAmount(fraction, 1);
            }
        }
    };
    show();
    while (remainMicros_ > 0) {
        co_await engine::wait::NextFrame();
        // An exact float comparison works because both hold the same value after each pass. If 0.5
        // is written with 3 s left, this frame's delta still comes off the 0.5.
        if (timeRemain != remainShown_) {
            // Someone cut the step short by writing timeRemain.
            remainMicros_ = engine::SecondsToMicros(std::max(0.0f, timeRemain));
        }
        if (finishNow_) {
            remainMicros_ = 0;
            finishNow_ = false;
        } else {
            remainMicros_ -= time().gameDeltaMicros();
        }
        remainMicros_ = std::max<engine::Micros>(remainMicros_, 0);
        timeRemain = static_cast<float>(engine::MicrosToSeconds(remainMicros_));
        remainShown_ = timeRemain;
        show();
    }
    // A step stopped while it waits never gets here, so whoever stops it has to hide the clock.
    HideWorkClock();
}

void MachineBase::HideWorkClock() {
    if (RoundClockController* clock = workClock.get()) {
        clock->HideClock();
    }
}

void MachineBase::PlayClerk(const char* anim) {
    if (AssistantCharacter* clerk = character.get()) {
        clerk->PlayAnimation(anim, false);
    }
}

void MachineBase::PlaySfx(const std::string& clip) {
    if (AudioController* audio = AudioController::Instance(engine())) {
        audio->PlaySfx(clip);
    }
}

}  // namespace velmora
