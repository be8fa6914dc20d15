#include "stations/auto_cooker.hpp"

#include <algorithm>
#include <string>

#include "core/widgets/mecanim_animation_controller.hpp"
#include "data/machine_data.hpp"
#include "engine/automation/state_hasher.hpp"
#include "level/assistant_character.hpp"
#include "level/round_clock_controller.hpp"

namespace velmora {

namespace {

void ShowObject(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

}  // namespace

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
    places_.Choose(spawnsPos, LevelIndex(spawnsPos.size()));
    if (!isMachineUnlocked && places_.current()) {
        places_.current()->SetActive(false);  // a locked machine shows no places
    }
    if (md && !md->count.empty()) {
        maxFood = md->count[static_cast<std::size_t>(LevelIndex(md->count.size()))];
    }
    maxFood = places_.Clamp(maxFood, id);
    ShowObject(smoke, false);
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
    ShowObject(smoke, true);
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
    ShowObject(smoke, false);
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
    ShowObject(smoke, false);
    places_.DisposeAll();
    for (int k = 0; k < maxFood; ++k) {
        places_.MakeOn(engine(), itemId, k);
    }
}

void AutoCooker::OnTakingItem(AssistantCharacter& clerk) {
    if (!clerk.CanHoldItem()) {
        return;
    }
    if (Food* food = places_.TakeOldest()) {
        clerk.TakeItem(*food);
    }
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
