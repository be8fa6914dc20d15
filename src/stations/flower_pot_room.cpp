/*
 * Runs the life of a planted flower. Plant puts it in the pot and starts the countdown, Wilting
 * lowers freshMicros_ frame by frame and swaps in the rotten flower at zero, and Step lets the
 * clerk take that one out. timeRemain and the clock picture are derived from freshMicros_. An
 * order of the room can be completed from two sides: by planting while it is open, or by its
 * arrival while a fresh flower stands here.
 */
#include "stations/flower_pot_room.hpp"

#include <algorithm>

#include "core/message.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/engine.hpp"
#include "level/assistant_character.hpp"
#include "level/food.hpp"
#include "level/round_clock_controller.hpp"
#include "stations/rest_room.hpp"

namespace velmora {

void FlowerPotRoom::OnEnable() {
    MachineBase::OnEnable();
    state = FlowerId() != 0 ? MachineStates::Working : MachineStates::Standby;
    Initialise();
    if (isMachineUnlocked) {
        workDurationBase = kFreshSeconds;  // the pot's own constant, not the catalogue's
    }
    // Routines stop with their object, so the countdown is started on each activation. What is
    // left of it lives in freshMicros_, so it goes on from there.
    StartRoutine(Wilting());
}

std::vector<VekMessageType> FlowerPotRoom::Subscriptions() const {
    return {VekMessageType::OnGameStart, VekMessageType::OnGamePlay, VekMessageType::OnGamePause,
            VekMessageType::OnCustomerOrder, VekMessageType::OnTryDeliverNonThrowable};
}

void FlowerPotRoom::Handle(const Message& message) {
    if (!isMachineUnlocked) {
        return;
    }
    switch (message.type) {
        case VekMessageType::OnCustomerOrder: {
            // A fresh flower already in the pot serves the room's flower order by itself.
            RestRoom* owner = room.get();
            if (owner && HoldsFresh() && owner->currentActiveOrder == freshItemId) {
                owner->CompleteOrderWork();
            }
            break;
        }
        case VekMessageType::OnTryDeliverNonThrowable:
            OnDelivery(message);
            break;
        default:
            MachineBase::Handle(message);
            break;
    }
}

void FlowerPotRoom::OnDelivery(const Message& message) {
    const RestRoom* from = dynamic_cast<const RestRoom*>(message.Room().get());
    // A message without a room is turned away first; otherwise a pot with no room set would match
    // it, null against null.
    if (!from || from != room.get() || message.ItemId() != freshItemId) {
        return;
    }
    // A step of the pot's own is still running: a second one would end the first and set the
    // clerk's task at the pot done before its time.
    if (!workDone || workRoutineRunning()) {
        return;
    }
    // This goes straight to the step, without the walk's precheck, which is why Step tests the
    // clerk's hands itself.
    Work();
}

void FlowerPotRoom::OnGameStart() {
    // Zero means no countdown is running, so Wilting passes over it and a flower already in the
    // pot does not turn rotten because of this reset.
    freshMicros_ = 0;
    timeRemain = 0;
}

bool FlowerPotRoom::CanCharacterInteract(std::int32_t) const {
    const AssistantCharacter* clerk = character.get();
    if (!clerk) {
        return false;
    }
    if (FlowerId() != 0) {
        return HoldsRotten() && clerk->CanHoldItem();
    }
    return clerk->HaveItem(freshItemId);
}

engine::Routine FlowerPotRoom::Step() {
    AssistantCharacter* clerk = character.get();
    if (!clerk) {
        workDone = true;
        co_return;
    }
    if (FlowerId() != 0) {
        // Only a rotten flower comes out (a full hand fails first).
        if (clerk->CanHoldItem() && !HoldsRotten()) {
            co_await FailStep(BubbleType::WORKING, freshItemId, kFailSeconds);
            co_return;
        }
        // A fresh flower gets here only when the clerk's hands are full, and TakeFlower then fails
        // before it touches the flower.
        co_await TakeFlower(*clerk);
        co_return;
    }
    if (!clerk->HaveItem(freshItemId)) {
        co_await FailStep(BubbleType::FULLHAND, freshItemId, kFailSeconds);
        co_return;
    }
    Plant(*clerk);
    workDone = true;
}

void FlowerPotRoom::Plant(AssistantCharacter& clerk) {
    clerk.RemoveItem(freshItemId);
    Put(freshItemId);
    state = MachineStates::Working;
    SetFresh(workDuration);
    RestRoom* owner = room.get();
    // The order message only helps when the flower was here first; an order that was already open
    // has to be completed at planting.
    if (owner && owner->currentActiveOrder == freshItemId) {
        owner->CompleteOrderWork();
    }
}

void FlowerPotRoom::SetFresh(double seconds) {
    // Wilting divides by freshTotal_ and takes a count of zero as nothing to do, so even a very
    // short duration is raised to kMinStepMicros.
    freshTotal_ = std::max(engine::SecondsToMicros(seconds), kMinStepMicros);
    freshMicros_ = freshTotal_;
    timeRemain = static_cast<float>(engine::MicrosToSeconds(freshMicros_));
}

// The loop has no end of its own and idles while nothing is fresh, so starting a new countdown
// takes no more than a call to SetFresh.
engine::Routine FlowerPotRoom::Wilting() {
    for (;;) {
        co_await engine::wait::NextFrame();
        if (freshMicros_ <= 0) {
            continue;
        }
        // Clamped at zero: with 10000 left and a frame of 16000 the count becomes 0, the clock is
        // drawn empty, and the flower wilts in this same frame.
        freshMicros_ = std::max<engine::Micros>(freshMicros_ - time().gameDeltaMicros(), 0);
        timeRemain = static_cast<float>(engine::MicrosToSeconds(freshMicros_));
        if (RoundClockController* clock = workClock.get()) {
            clock->SetFillAmount(static_cast<float>(freshMicros_) / static_cast<float>(freshTotal_),
                                 true);
        }
        if (freshMicros_ > 0) {
            continue;
        }
        HideWorkClock();
        // Reached only in the frame the count runs out. state stays Working, since a rotten flower
        // still occupies the pot.
        if (HoldsFresh()) {
            Put(rottenItemId);
        }
    }
}

void FlowerPotRoom::CompleteWork() {
    if (!HoldsRotten()) {
        return;
    }
    // The pot was already Working with the rotten flower, so only the flower and its countdown are
    // renewed.
    Put(freshItemId);
    SetFresh(workDuration);
}

StationReport FlowerPotRoom::Report() const {
    StationReport report = FlowerHolder::Report();
    if (freshMicros_ > 0 && freshTotal_ > 0) {
        // The fraction grows as freshness is used up: 0.5 s left of 2 s gives 1 - 0.25 = 0.75.
        report.workFraction =
            1.0f - static_cast<float>(freshMicros_) / static_cast<float>(freshTotal_);
    }
    return report;
}

void FlowerPotRoom::HashState(engine::StateHasher& hasher) const {
    MachineBase::HashState(hasher);
    hasher.Int(static_cast<std::int64_t>(state)).Int(FlowerId()).Int(freshMicros_);
}

}  // namespace velmora
