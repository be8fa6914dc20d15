#include "stations/souvenir_refill_machine.hpp"

#include "data/hotel_data_controller.hpp"
#include "data/level_data_controller.hpp"
#include "data/machine_data.hpp"
#include "engine/scene/game_object.hpp"
#include "level/assistant_character.hpp"
#include "stations/i_refill_machine.hpp"

namespace velmora {

void SouvenirRefillMachine::OnEnable() {
    MachineBase::OnEnable();
    // No looks to switch and no pop: only whether the point takes part in this level.
    const HotelDataController* hotels = HotelDataController::Instance(engine());
    const MachineData* data = hotels ? hotels->GetMachineDataById(id) : nullptr;
    const LevelDataController* levels = LevelDataController::Instance(engine());
    const int levelId = levels && levels->currentLevel ? levels->currentLevel->id : 0;
    isMachineUnlocked = data && levelId >= data->unlock;
    if (!data) {
        LogContentErrorOnce(0, "no station with this id in the catalogue");
    }
}

bool SouvenirRefillMachine::CharacterHaveItem(std::int32_t) {
    const AssistantCharacter* clerk = character.get();
    return clerk && clerk->HaveItem(itemId);
}

bool SouvenirRefillMachine::OnSelectRefiller() {
    AssistantCharacter* clerk = character.get();
    // Room for both tasks or none queued: a lone walk or a lone work step would be a task the
    // player never asked for.
    if (!clerk || !clerk->CanAddCommand()) {
        return false;
    }
    engine::Ref<SouvenirRefillMachine> weak(*this);
    QueueWalkAndWork(
        [weak](std::int32_t payload) {
            SouvenirRefillMachine* point = weak.get();
            return point && point->CharacterHaveItem(payload);
        },
        0);
    return true;
}

IRefillMachine* SouvenirRefillMachine::Station() const {
    engine::GameObject* object = refillMachine.get();
    if (!object) {
        return nullptr;
    }
    return object->GetComponent<IRefillMachine>();
}

void SouvenirRefillMachine::Work() {
    workDone = false;
    StartWorkRoutine(Step());
}

engine::Routine SouvenirRefillMachine::Step() {
    if (CharacterHaveItem(0)) {
        CompleteWork();
    }
    timeRemain = 0;
    // The linked station reads workDone false for this frame: its refill is the point's step.
    co_await engine::wait::NextFrame();
    workDone = true;
}

void SouvenirRefillMachine::CompleteWork() {
    IRefillMachine* station = Station();
    // The item is used up only by a refill that restocks: the fire takes none from the magic hat.
    const bool restocks = station && station->AcceptsRefill();
    if (station) {
        station->Refill();
    }
    if (AssistantCharacter* clerk = character.get(); restocks && clerk && clerk->HaveItem(itemId)) {
        clerk->RemoveItem(itemId);
    }
}

}  // namespace velmora
