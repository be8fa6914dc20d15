#pragma once

#include <cstdint>

#include "engine/routine/routine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/object.hpp"
#include "stations/flower_holder.hpp"

namespace velmora {

class Food;

// A flower stand: it holds one fresh flower at the start of the level and never grows another.
// The clerk takes the flower with a free hand, and may put a fresh or a rotten flower back on an
// empty stand. The stands' saved level decides how many of the stands of one id are in use: stand
// `index` is in use while index < count at that level; one beyond takes no messages and no taps.
//
// The upgrade pop's setting is shared by every stand of the id: each reads it at the level start
// and it is cleared only after the pop's delay, once all of them have read it.
class FlowerPotSpawn : public FlowerHolder {
public:
    int index = 0;  // the stand's number among the stands of its id

    FlowerPotSpawn() { state = MachineStates::Working; }

    // Precheck of the walk and the step: an empty stand needs a fresh or rotten flower in the
    // clerk's hand, a stand with a flower a free hand. The payload is not used.
    bool CanCharacterInteract(std::int32_t payload) const override;
    void CompleteWork() override {}
    const char* KindName() const override { return "FlowerPotSpawn"; }

    void HashState(engine::StateHasher& hasher) const override;

protected:
    void OnEnable() override;

    engine::Routine Step() override;

private:
    bool stocked_ = false;  // the level's flower was made
};

}  // namespace velmora
