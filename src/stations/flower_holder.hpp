#pragma once

#include <cstdint>

#include "engine/routine/routine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/object.hpp"
#include "stations/machine_base.hpp"
#include "stations/machine_states.hpp"

namespace velmora {

class AssistantCharacter;
class Food;

// A station holding one flower, fresh or rotten, at spawnPos: the flower pot of a room and the
// flower stand. The tap sends the clerk with the holder's precheck (CanCharacterInteract); the
// step (Step) takes the flower out with a free hand or puts one in.
class FlowerHolder : public MachineBase {
public:
    static constexpr double kFailSeconds = 1.0;  // game time of a failed step's feedback

    MachineStates state = MachineStates::Standby;  // Standby: empty; Working: holds a flower
    std::int32_t freshItemId = 0;
    std::int32_t rottenItemId = 0;
    engine::Ref<engine::GameObject> spawnPos;  // where the flower stands (the holder when unset)
    engine::Ref<Food> activeFood;              // the flower held

    // Precheck of the walk and the step. The payload is not used.
    virtual bool CanCharacterInteract(std::int32_t payload) const = 0;
    // The usual gates, then the walk (with the precheck) and the step.
    void OnSelect() override;
    void Work() override;

    // The id of the flower held, 0 when empty.
    int FlowerId() const;

    StationReport Report() const override;

protected:
    // What the clerk does at the holder; it ends by setting workDone.
    virtual engine::Routine Step() = 0;
    // The clerk takes the flower into a free hand (the full-hand failure without one); the
    // holder is empty then.
    engine::Routine TakeFlower(AssistantCharacter& clerk);
    // Replaces the flower held by a new one of `itemId`.
    void Put(int itemId);
};

}  // namespace velmora
