/*
 * Stocks a drink machine through the clerk's labour. A tap queues a walk, Work starts Step, and
 * Step runs the work clock before CompleteWork puts items on places_; OnTakingItem later hands
 * them out. The same test for free room guards the walk, the work and the finish, which keeps the
 * stock within maxFood.
 */
#include "stations/water_manual_machine.hpp"

#include <algorithm>

#include "data/machine_data.hpp"
#include "engine/automation/state_hasher.hpp"
#include "level/assistant_character.hpp"
#include "stations/station_parts.hpp"

namespace velmora {

void WaterManualMachine::OnEnable() {
    MachineBase::OnEnable();
    const MachineData* md = Initialise();
    if (isMachineUnlocked) {
        // It starts empty.
        places_.DisposeAll();
        maxFood = places_.SetUp(spawnsPos, LevelIndex(spawnsPos.size()), md ? &md->count : nullptr,
                                md ? LevelIndex(md->count.size()) : 0, maxFood, id);
        ShowPart(smoke, false);
    }
}

void WaterManualMachine::OnGameEnd() {
    CommonGameEnd();
    workDone = true;  // a step cut off by the end holds nobody
}

bool WaterManualMachine::IsNotMaxFood(int /*payload*/) const {
    return places_.Count() < maxFood;
}

void WaterManualMachine::OnSelect() {
    if (!CanAcceptTap()) {
        return;
    }
    QueueWalkAndWork(OwnPrecheck(&WaterManualMachine::IsNotMaxFood));
}

void WaterManualMachine::Work() {
    workDone = false;
    // Room is tested again here because CompleteWork can also be called from outside and fill the
    // machine while the clerk walks.
    if (!IsNotMaxFood(0)) {
        StartWorkRoutine(FailStep(BubbleType::WORKING, itemId, 0.5));
        return;
    }
    PlayClerk(AssistantCharacter::WORK);
    ShowPart(smoke, true);
    StartWorkRoutine(Step());
}

engine::Routine WaterManualMachine::Step() {
    co_await RunWorkClock(false);
    CompleteWork();
    workDone = true;
}

// Called early during a step with capacity 3 and stock 2, this adds the third item; the step's own
// call then finds no room and adds nothing.
void WaterManualMachine::CompleteWork() {
    if (!isMachineUnlocked || !IsNotMaxFood(0)) {
        return;
    }
    if (timeRemain > 0) {
        PlayClerk("Idle");
    }
    ShowPart(smoke, false);
    // A step still running ends at its next frame, adding another item if there is room.
    if (stepRunning()) {
        SetTimeRemain(0, true);
    } else {
        timeRemain = 0;
    }
    if (oneItemAtATime) {
        // The stock doubles as the index of the next place: 2 items fill 0 and 1, so the new one
        // goes to 2. Handing out the newest first leaves no gaps below it.
        places_.MakeOn(engine(), itemId, places_.Count());
    } else {
        places_.Fill(engine(), itemId, maxFood);
    }
}

void WaterManualMachine::OnTakingItem(AssistantCharacter& clerk) {
    places_.GiveNewest(clerk);
}

StationReport WaterManualMachine::Report() const {
    StationReport report = MachineBase::Report();
    report.kind = KindName();
    // The state is derived from the step alone, so a full machine with no step running reads
    // Standby too.
    report.state =
        MachineStateName(stepRunning() ? MachineStates::Working : MachineStates::Standby);
    report.stock = places_.Count();
    report.capacity = maxFood;
    report.workFraction = stepRunning() && workDuration > 0
                              ? std::clamp(1.0f - timeRemain / workDuration, 0.0f, 1.0f)
                              : 0.0f;
    return report;
}

void WaterManualMachine::HashState(engine::StateHasher& hasher) const {
    MachineBase::HashState(hasher);
    hasher.Int(places_.Count()).Int(maxFood).Bool(oneItemAtATime).Bool(stepRunning());
}

}  // namespace velmora
