// The level's stations: one object per station of the layout, each played by the class of its
// kind, under the level's root.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/hotel_data_controller.hpp"
#include "data/level_data.hpp"
#include "data/machine_data.hpp"
#include "data/room_data.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_build_context.hpp"
#include "engine/ui/tap_target.hpp"
#include "level/assistant_character.hpp"
#include "level/level_layout.hpp"
#include "level/level_scene_parts.hpp"
#include "stations/machine_base.hpp"
#include "stations/station_kinds.hpp"
#include "stations/station_parts.hpp"

namespace velmora {

namespace {

// The station object's children showing its two looks.
constexpr std::size_t kLockedLook = 0;
constexpr std::size_t kUnlockedLook = 1;

// A room opens at the level its catalogue entry names; before that it is only its locked picture:
// no guest can be given it and a tap on it does nothing.
bool RoomOpen(engine::Engine& engine, const LevelData& level, int roomId) {
    const HotelDataController* catalogue = HotelDataController::Instance(engine);
    const RoomData* room = catalogue ? catalogue->GetRoomDataById(roomId) : nullptr;
    return !room || level.id >= room->unlock;
}

// Pick-up and refill points switch no looks of their own: the scene shows the one their
// catalogue entry's unlock says (they still take part either way: their producer or the station
// they restock decides).
bool MachineOpen(engine::Engine& engine, const LevelData& level, int id) {
    const HotelDataController* catalogue = HotelDataController::Instance(engine);
    const MachineData* machine = catalogue ? catalogue->GetMachineDataById(id) : nullptr;
    return !machine || level.id >= machine->unlock;
}

// A room has no unlock of its own to choose its look: the scene shows the one the catalogue says.
void ShowRoomLook(engine::GameObject& object, bool open) {
    object.child(kLockedLook).SetActive(!open);
    object.child(kUnlockedLook).SetActive(open);
    if (auto* tap = object.GetComponent<engine::TapTarget>()) {
        tap->interactable = open;
    }
}

}  // namespace

std::vector<engine::Ref<MachineBase>> BuildLevelStations(engine::SceneBuildContext& context,
                                                         const LevelData& level,
                                                         const LevelLayout& layout,
                                                         const LevelWorld& world,
                                                         engine::Ref<AssistantCharacter> clerk) {
    engine::GameObject& parent = world.root->CreateChild("Stations");
    StationContext ctx{clerk, layout.designUnit, layout.centerX, layout.receiptTableId};
    std::vector<engine::Ref<MachineBase>> stations;
    stations.reserve(layout.stations.size());
    std::map<std::int32_t, int> shared;  // stations built so far per shared catalogue id
    for (const LayoutStation& site : layout.stations) {
        ctx.shareIndex = site.SharesId() ? shared[site.id]++ : 0;
        const engine::Vec3 feet{site.position.x, site.position.y, FeetDepth(site.position.y)};
        engine::GameObject& object =
            BuildStationObject(context.scene(), site.name, site.sprite, feet, layout.designUnit);
        // Under the level's root before the station's own parts are added, so that nothing of it
        // wakes before the scene does.
        object.SetParent(&parent, true);
        // A room's flower pot opens with its room.
        const bool room = site.kind == StationKind::RestRoom;
        if (room || site.kind == StationKind::FlowerPotRoom) {
            const bool open = RoomOpen(context.engine(), level, room ? site.id : site.sourceId);
            ShowRoomLook(object, open);
            if (!open) {
                stations.emplace_back();
                continue;
            }
        }
        if (site.kind == StationKind::TakeAwayMachine ||
            site.kind == StationKind::SouvenirRefillMachine) {
            ShowRoomLook(object, MachineOpen(context.engine(), level, site.id));
        }
        stations.emplace_back(AddStation(object, site, ctx));
    }
    LinkStations(layout.stations, stations);
    return stations;
}

}  // namespace velmora
