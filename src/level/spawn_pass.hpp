#pragma once

#include <functional>
#include <vector>

#include "engine/routine/routine.hpp"

namespace velmora {

// One spawn pass over a level's guest entries. For each entry in order it waits the entry's appear
// delay in game time, then holds while the entrance area is full (checked every frame, so a guest
// leaving the check-in line lets the next one in however long its delay was), then starts the
// spawn without waiting for it. Several passes may run at once, each with its own index.
struct SpawnPass {
    std::vector<float> appearDelays;     // seconds of game time, one per guest entry
    std::function<bool()> entranceFull;  // true while the entrance area holds its cap
    std::function<void(int entry)> spawn;
};

engine::Routine RunSpawnPass(SpawnPass pass);

}  // namespace velmora
