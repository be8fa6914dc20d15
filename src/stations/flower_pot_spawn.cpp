/*
 * Decides on activation whether the stand is in use, stocks it once, and then passes flowers to
 * and from the clerk: a full stand gives its flower through TakeFlower, an empty one takes a held
 * flower through Put. stocked_ survives a later activation, so a stand the clerk has emptied is
 * not refilled by it.
 */
#include "stations/flower_pot_spawn.hpp"

#include "data/machine_data.hpp"
#include "engine/automation/state_hasher.hpp"
#include "level/assistant_character.hpp"
#include "level/food.hpp"

namespace velmora {

void FlowerPotSpawn::OnEnable() {
    const MachineData* md = Initialise();
    if (md && isMachineUnlocked) {
        const int level = LevelIndex(md->count.size());
        // With a count of 2 at the saved level, stands 0 and 1 are in use and stand 2 is locked. A
        // negative level locks the stand too.
        isMachineUnlocked = level >= 0 && index < md->count[static_cast<std::size_t>(level)];
    }
    engine::GameObject& object = gameObject();
    // Child 0 shows while the stand is locked, child 1 while it is in use; an object with fewer
    // children is accepted.
    if (object.childCount() > 0) {
        object.child(0).SetActive(!isMachineUnlocked);
    }
    if (object.childCount() > 1) {
        object.child(1).SetActive(isMachineUnlocked);
    }
    if (!isMachineUnlocked) {
        return;  // a stand not in use takes no messages and no taps
    }
    if (!stocked_) {
        stocked_ = true;
        Put(freshItemId);
        state = MachineStates::Working;
    }
    SubscribeBus();
}

bool FlowerPotSpawn::CanCharacterInteract(std::int32_t) const {
    const AssistantCharacter* clerk = character.get();
    if (!clerk) {
        return false;
    }
    if (FlowerId() != 0) {
        return clerk->CanHoldItem();
    }
    return clerk->HaveItem(freshItemId) || clerk->HaveItem(rottenItemId);
}

engine::Routine FlowerPotSpawn::Step() {
    AssistantCharacter* clerk = character.get();
    if (!clerk) {
        workDone = true;
        co_return;
    }
    if (FlowerId() != 0) {
        co_await TakeFlower(*clerk);
        co_return;
    }
    // A fresh flower goes back before a rotten one.
    const int held = clerk->HaveItem(freshItemId)    ? freshItemId
                     : clerk->HaveItem(rottenItemId) ? rottenItemId
                                                     : 0;
    // The hands are read afresh in this step, so a flower lost since the walk's precheck ends in
    // the failure feedback.
    if (held == 0) {
        co_await FailStep(BubbleType::WORKING, freshItemId, kFailSeconds);
        co_return;
    }
    clerk->RemoveItem(held);
    Put(held);
    state = MachineStates::Working;
    workDone = true;
}

void FlowerPotSpawn::HashState(engine::StateHasher& hasher) const {
    MachineBase::HashState(hasher);
    hasher.Int(static_cast<std::int64_t>(state)).Int(index).Int(FlowerId());
}

}  // namespace velmora
