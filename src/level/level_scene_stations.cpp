// The level's stations: one object per station of the layout, each played by the class of its
// kind, under the level's root.

#include <string>
#include <vector>

#include "data/hotel_data_controller.hpp"
#include "data/level_data.hpp"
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
    const StationContext ctx{clerk, layout.designUnit, layout.centerX};
    std::vector<engine::Ref<MachineBase>> stations;
    stations.reserve(layout.stations.size());
    for (const LayoutStation& site : layout.stations) {
        const engine::Vec3 feet{site.position.x, site.position.y, FeetDepth(site.position.y)};
        engine::GameObject& object =
            BuildStationObject(context.scene(), site.name, site.sprite, feet, layout.designUnit);
        // Under the level's root before the station's own parts are added, so that nothing of it
        // wakes before the scene does.
        object.SetParent(&parent, true);
        if (site.kind == StationKind::RestRoom) {
            const bool open = RoomOpen(context.engine(), level, site.id);
            ShowRoomLook(object, open);
            if (!open) {
                stations.emplace_back();
                continue;
            }
        }
        stations.emplace_back(AddStation(object, site, ctx));
    }
    LinkStations(layout.stations, stations);
    return stations;
}

}  // namespace velmora
