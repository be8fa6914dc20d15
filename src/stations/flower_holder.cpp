/*
 * Moves one flower between a holder and the clerk's hands. A tap queues the walk, Work starts the
 * subclass's Step, and that step uses TakeFlower to empty the holder or Put to fill it.
 */
#include "stations/flower_holder.hpp"

#include "level/assistant_character.hpp"
#include "level/food.hpp"
#include "level/food_factory.hpp"

namespace velmora {

void FlowerHolder::OnSelect() {
    if (!CanAcceptTap()) {
        return;
    }
    QueueWalkAndWork(OwnPrecheck(&FlowerHolder::CanCharacterInteract));
}

void FlowerHolder::Work() {
    workDone = false;
    StartWorkRoutine(Step());
}

// activeFood may still point at a flower that has gone back to the pool; such a holder counts as
// empty.
int FlowerHolder::FlowerId() const {
    const Food* flower = activeFood.get();
    return flower && !flower->isPooled() ? flower->FoodId() : 0;
}

engine::Routine FlowerHolder::TakeFlower(AssistantCharacter& clerk) {
    if (!clerk.CanHoldItem()) {
        co_await FailStep(BubbleType::FULLHAND, 0, kFailSeconds);
        co_return;
    }
    Food* flower = activeFood.get();
    activeFood = {};
    state = MachineStates::Standby;
    if (flower) {
        clerk.TakeItem(*flower);
    }
    workDone = true;
}

// The old flower is disposed of before the reference is dropped. Without a factory the holder ends
// up empty. state is left alone, so a caller that fills an empty holder sets Working itself.
void FlowerHolder::Put(int itemId) {
    if (Food* old = activeFood.get()) {
        old->DisposeFood();
    }
    activeFood = {};
    FoodFactory* factory = FoodFactory::Instance(engine());
    engine::GameObject* at = spawnPos.get();
    if (factory) {
        activeFood = factory->SpawnFoodById(itemId, at ? *at : gameObject());
    }
}

StationReport FlowerHolder::Report() const {
    StationReport report = MachineBase::Report();
    report.state = MachineStateName(state);
    report.stock = FlowerId() != 0 ? 1 : 0;
    report.heldItem = FlowerId();
    report.capacity = 1;
    return report;
}

}  // namespace velmora
