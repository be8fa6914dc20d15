#pragma once

#include <cstdint>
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
    std::int32_t receiptTableId = 0;  // the reception desk's machine id: queue patience
    int shareIndex = 0;  // this station's number among the layout's stations of its id, from 0
};

// Makes `object` (built by BuildStationObject, still inactive) the station `site` places: the
// component of its kind with the layout's ids, items and inputs, the clerk, the work place (a
// child "Target" at the layout's target), both work clocks, the task-number tag, the places for
// finished items where the kind has them, the room's signs for a room, and the tap wired to the
// station. A TakeAwayMachine's producer is named by id and set by LinkStations once every station
// exists. Returns the station.
MachineBase* AddStation(engine::GameObject& object, const LayoutStation& site,
                        const StationContext& ctx);

// Connects the stations that name each other by id: every pick-up point to its producer's object
// (the station whose id is its sourceId), every refill point to the station it restocks and that
// station back to its refill point, every flower pot to its room. A link whose other end is not
// placed (or is a locked room) is logged and left empty.
void LinkStations(const std::vector<LayoutStation>& sites,
                  const std::vector<engine::Ref<MachineBase>>& stations);

}  // namespace velmora
