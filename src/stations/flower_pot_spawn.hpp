#pragma once

#include <cstdint>

#include "engine/routine/routine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/object.hpp"
#include "stations/machine_base.hpp"

namespace velmora {

class Food;

// A flower stand: it holds one fresh flower at the start of the level and never grows another.
// The clerk takes the flower with a free hand, and may put a fresh or a rotten flower back on an
// empty stand. The stands' saved level decides how many of the stands of one id are in use: stand
// `index` is in use while index < count at that level; one beyond takes no messages and no taps.
//
// The upgrade pop's setting is shared by every stand of the id: each reads it at the level start
// and it is cleared only after the pop's delay, once all of them have read it.
class FlowerPotSpawn : public MachineBase {
public:
    static constexpr double kFailSeconds = 1.0;

    MachineStates state = MachineStates::Working;  // Working: holds a flower; Standby: empty
    std::int32_t freshItemId = 0;
    std::int32_t rottenItemId = 0;
    int index = 0;                             // the stand's number among the stands of its id
    engine::Ref<engine::GameObject> spawnPos;  // where the flower stands (the stand when unset)
    engine::Ref<Food> activeFood;              // the flower on the stand

    // Precheck of the walk and the step: an empty stand needs a fresh or rotten flower in the
    // clerk's hand, a stand with a flower a free hand. The payload is not used.
    bool CanCharacterInteract(std::int32_t payload) const;
    void OnSelect() override { OnMachineSelect(); }
    void OnMachineSelect();
    void Work() override;
    void CompleteWork() override {}
    const char* KindName() const override { return "FlowerPotSpawn"; }

    // The id of the flower on the stand, 0 when empty.
    int FlowerId() const;

    StationReport Report() const override;
    void HashState(engine::StateHasher& hasher) const override;

protected:
    void OnEnable() override;

private:
    engine::Routine Step();
    void Put(int itemId);

    bool stocked_ = false;  // the level's flower was made
};

}  // namespace velmora
