#pragma once

#include <vector>

#include "engine/scene/object.hpp"
#include "level/level_layout.hpp"

namespace engine {
class GameObject;
}

namespace velmora {

class AssistantCharacter;
class MachineBase;

// What every station of a level shares: the clerk who serves it and the level's measures.
struct StationContext {
    engine::Ref<AssistantCharacter> clerk;
    float designUnit = 1;  // world units of one design unit
    float centerX = 0;     // world x of the level's centre line (rooms left of it face right)
};

// Makes `object` (built by BuildStationObject, still inactive) the station `site` places: the
// component of its kind with the layout's ids, items and inputs, the clerk, the work place (a
// child "Target" at the layout's target), both work clocks, the task-number tag, the places for
// finished items where the kind has them, the room's signs for a room, and the tap wired to the
// station. A TakeAwayMachine's producer is named by id and set by LinkStations once every station
// exists. Returns the station.
MachineBase* AddStation(engine::GameObject& object, const LayoutStation& site,
                        const StationContext& ctx);

// Points every pick-up point at its producer's object (the station whose id is its sourceId).
// A pick-up point whose producer is not placed is logged and left without one.
void LinkStations(const std::vector<LayoutStation>& sites,
                  const std::vector<engine::Ref<MachineBase>>& stations);

}  // namespace velmora
