#include "stations/auto_cooker.hpp"

#include <algorithm>
#include <string>

#include "core/widgets/mecanim_animation_controller.hpp"
#include "data/machine_data.hpp"
#include "engine/automation/state_hasher.hpp"
#include "level/assistant_character.hpp"
#include "level/round_clock_controller.hpp"
#include "stations/station_parts.hpp"

namespace velmora {

void AutoCooker::Start() {
    MachineBase::Start();
    EnsureInitialised();
}

void AutoCooker::EnsureInitialised() {
    if (initialised_) {
        return;
    }
    initialised_ = true;
    state = MachineStates::Standby;
    workDone = true;  // the clerk is never held here: the machine cooks by itself
    const MachineData* md = Initialise();
    maxFood = places_.SetUp(spawnsPos, LevelIndex(spawnsPos.size()), md ? &md->count : nullptr,
                            md ? LevelIndex(md->count.size()) : 0, maxFood, id);
    if (!isMachineUnlocked && places_.current()) {
        places_.current()->SetActive(false);  // a locked machine shows no places
    }
    ShowPart(smoke, false);
}

void AutoCooker::Handle(const Message& message) {
    // A message may come before the first frame: the unlock must be known to answer it.
    EnsureInitialised();
    MachineBase::Handle(message);
}

void AutoCooker::OnGameStart() {
    if (animationController) {
        animationController->SetMachineSkin(std::to_string(ItemLevel()));
    }
}

void AutoCooker::OnGamePlay() {
    if (animationController) {
        animationController->Resume();
    }
}

void AutoCooker::OnGamePause() {
    if (animationController) {
        animationController->Pause();
    }
}

bool AutoCooker::CanStartCooking(int /*payload*/) const {
    return character && character->HaveItem(conditionItemId) && places_.Empty() &&
           state != MachineStates::Working;
}

void AutoCooker::OnSelect() {
    if (!CanAcceptTap()) {
        return;
    }
    engine::Ref<AutoCooker> self(this);
    QueueWalkAndWork(
        [self](std::int32_t payload) { return self && self->CanStartCooking(payload); });
}

void AutoCooker::Work() {
    workDone = true;
    // A load that no longer fits (the input gone, portions still waiting, already cooking) costs
    // nothing and shows nothing.
    if (!CanStartCooking(0)) {
        return;
    }
    ShowPart(smoke, true);
    state = MachineStates::Working;
    timeRemain = workDuration;
    if (animationController) {
        animationController->PlayAnimation("Work");
    }
    character->RemoveItem(conditionItemId);
    StopCooking();
    cooking_ = StartRoutine(Cook());
}

engine::Routine AutoCooker::Cook() {
    // Counts at least one frame, so cooking_ is set before this goes on.
    co_await RunWorkClock(true);
    cooking_ = 0;
    ShowPart(smoke, false);
    CompleteWork();
}

void AutoCooker::StopCooking() {
    if (cooking_ != 0) {
        StopRoutine(cooking_);
        cooking_ = 0;
    }
}

void AutoCooker::CompleteWork() {
    EnsureInitialised();
    if (!isMachineUnlocked) {
        return;
    }
    // The batch made here replaces the one cooking: one load never gives two batches.
    StopCooking();
    if (workClock) {
        workClock->SetFillAmount(1.0f, true);
    }
    HideWorkClock();
    timeRemain = 0;
    state = MachineStates::Completed;
    if (animationController) {
        animationController->PlayAnimation("Completed");
    }
    ShowPart(smoke, false);
    places_.Fill(engine(), itemId, maxFood);
}

void AutoCooker::OnTakingItem(AssistantCharacter& clerk) {
    places_.GiveOldest(clerk);
}

StationReport AutoCooker::Report() const {
    StationReport report = MachineBase::Report();
    report.kind = KindName();
    report.state = MachineStateName(state);
    report.stock = places_.Count();
    report.capacity = maxFood;
    report.workFraction = cooking() && workDuration > 0
                              ? std::clamp(1.0f - timeRemain / workDuration, 0.0f, 1.0f)
                              : 0.0f;
    return report;
}

void AutoCooker::HashState(engine::StateHasher& hasher) const {
    MachineBase::HashState(hasher);
    hasher.Int(static_cast<int>(state)).Int(places_.Count()).Int(maxFood).Bool(cooking());
}

}  // namespace velmora
