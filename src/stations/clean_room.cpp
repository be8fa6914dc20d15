/*
 * Gives the clerk one cleaning item per visit, without a timed step. A tap queues the walk with a
 * free hand as precheck, then Work starts a routine that spawns the item and passes it to the
 * clerk, or shows the full-hand bubble.
 */
#include "stations/clean_room.hpp"

#include "level/assistant_character.hpp"
#include "level/food.hpp"
#include "level/food_factory.hpp"

namespace velmora {

void CleanRoom::OnEnable() {
    MachineBase::OnEnable();
    workDone = true;
    Initialise();
}

std::vector<VekMessageType> CleanRoom::Subscriptions() const {
    return {VekMessageType::OnGameStart, VekMessageType::OnGameEnd};
}

bool CleanRoom::CanCharacterHoldItem(std::int32_t) {
    const AssistantCharacter* clerk = character.get();
    return clerk && clerk->CanHoldItem();
}

void CleanRoom::OnSelect() {
    if (!CanAcceptTap()) {
        return;
    }
    // The precheck is called later through this reference, and a station that is gone by then
    // simply answers no.
    engine::Ref<CleanRoom> weak(*this);
    QueueWalkAndWork(
        [weak](std::int32_t payload) {
            CleanRoom* station = weak.get();
            return station && station->CanCharacterHoldItem(payload);
        },
        0);
}

void CleanRoom::Work() {
    workDone = false;
    StartWorkRoutine(Step());
}

engine::Routine CleanRoom::Step() {
    AssistantCharacter* clerk = character.get();
    // Checked again here because the hands may have filled between the precheck and this step.
    if (!clerk || !clerk->CanHoldItem()) {
        co_await FailStep(BubbleType::FULLHAND, 0, kFailSeconds);
        co_return;
    }
    FoodFactory* factory = FoodFactory::Instance(engine());
    if (Food* item = factory ? factory->SpawnFoodById(itemId, gameObject()) : nullptr) {
        clerk->TakeItem(*item);
    }
    SetTimeRemain(0);
    // Set even when no item could be spawned, so the step still ends.
    workDone = true;
}

}  // namespace velmora
