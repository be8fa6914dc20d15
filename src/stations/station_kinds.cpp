#include "stations/station_kinds.hpp"

#include <string>

#include "data/hotel_data_controller.hpp"
#include "data/machine_data.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/sprite_catalog.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/command_index_tag.hpp"
#include "level/round_clock_controller.hpp"
#include "stations/auto_cooker.hpp"
#include "stations/cheese_machine.hpp"
#include "stations/clean_room.hpp"
#include "stations/kebab_machine.hpp"
#include "stations/machine_base.hpp"
#include "stations/rest_room.hpp"
#include "stations/station_parts.hpp"
#include "stations/take_away_machine.hpp"
#include "stations/topping_machine.hpp"
#include "stations/water_machine.hpp"
#include "stations/water_manual_machine.hpp"

namespace velmora {

namespace {

// Where the parts of a station sit, in design units from its feet (y down the screen).
constexpr float kClockGap = 0.5f;        // the work clock's centre over the picture's top
constexpr float kTagX = -0.75f;          // the task-number tag, left of the clock
constexpr float kSmokeGap = 0.25f;       // the smoke over the picture's top
constexpr float kRoomOrderDrop = 0.4f;   // a room's order clock under the picture's top
constexpr float kOrderWorldZ = -0.05f;   // world depth of a room's order: nearer than the floor
constexpr float kBoostClockZ = -0.001f;  // the boost clock just in front of the normal one

int FirstOr(const std::vector<std::int32_t>& ids, int fallback, const LayoutStation& site,
            const char* field) {
    if (ids.empty()) {
        engine::Log::Error("station ", site.name, " has no ", field, " in its layout");
        return fallback;
    }
    return ids.front();
}

// The height of the station's unlocked picture over its feet, world units.
float PictureTop(engine::GameObject& object) {
    if (object.childCount() < 2) {
        return 0;
    }
    const auto* picture = object.child(1).GetComponentInChildren<engine::SpriteRenderer>(true);
    if (!picture) {
        return 0;
    }
    const auto* described =
        object.scene().engine().system<engine::SpriteCatalog>().Find(picture->sprite);
    const float pivotY = described ? described->pivot.y : 0.5f;
    return picture->DrawSize().y * pivotY;
}

engine::Ref<engine::GameObject> Effect(engine::GameObject& parent, const char* name,
                                       const char* sprite, engine::Vec3 local) {
    engine::GameObject& effect = parent.CreateChild(name, false);
    effect.transform().SetLocalPosition(local);
    effect.AddComponent<engine::SpriteRenderer>().sprite = sprite;
    return engine::Ref<engine::GameObject>(effect);
}

// The catalogue's per-level capacities of a station (one place set per level).
std::vector<int> LevelCounts(engine::Engine& engine, int id) {
    const HotelDataController* catalogue = HotelDataController::Instance(engine);
    const MachineData* data = catalogue ? catalogue->GetMachineDataById(id) : nullptr;
    if (!data) {
        return {1};
    }
    return std::vector<int>(data->count.begin(), data->count.end());
}

// A room's signs: the highlight behind it, the arrow over it while the player picks a room, the
// closed door and its knob on a taken room, and the dirt on a dirty one. The door sits in the
// picture's doorway.
void BuildRoomSigns(RestRoom& room, engine::GameObject& object, float top, float du) {
    room.fxRoom = Effect(object, "Highlight", "room_highlight", {0, 0, 0.005f});
    room.arrowEffect = Effect(object, "Arrow", "room_arrow", {0, -top, -0.004f});
    room.door = Effect(object, "Door", "room_door", {0, 0.0875f * du, -0.002f});
    room.doorKnob = Effect(object, "Knob", "room_knob", {0.225f * du, -0.54f * du, -0.003f});
    room.trash = Effect(object, "Trash", "room_trash", {-0.7f * du, -0.25f * du, -0.004f});
    // The order clock (and the order's picture over it) sits on the room's sign, inside the
    // picture: over the picture's top it would hide under the level's top bar. It is drawn in
    // front of everything standing on the floor, the guest calling at the door included.
    const float inFront = kOrderWorldZ - object.transform().position().z;
    room.clock = engine::Ref<RoundClockController>(
        BuildRoundClock(object, "OrderClock", {0, -top + kRoomOrderDrop * du, inFront}, du));
}

MachineBase* MakeKind(engine::GameObject& object, const LayoutStation& site,
                      const StationContext& ctx, float top) {
    engine::Engine& engine = object.scene().engine();
    const float du = ctx.designUnit;
    const engine::Vec3 smokeAt{0, -top - kSmokeGap * du, -0.004f};
    switch (site.kind) {
        case StationKind::RestRoom: {
            auto& room = object.AddComponent<RestRoom>();
            room.cleanRoomId = site.cleanRoomId;
            room.cleanItemId = site.cleanItemId;
            room.centerX = ctx.centerX;
            BuildRoomSigns(room, object, top, du);
            return &room;
        }
        case StationKind::CleanRoom: {
            auto& station = object.AddComponent<CleanRoom>();
            station.itemId = site.cleanItemId;
            return &station;
        }
        case StationKind::CheeseMachine: {
            auto& station = object.AddComponent<CheeseMachine>();
            station.itemId = site.itemIds;
            station.conditionItemId = site.inputIds;
            station.smoke = Effect(object, "Smoke", "fx_smoke", smokeAt);
            return &station;
        }
        case StationKind::KebabMachine: {
            auto& station = object.AddComponent<KebabMachine>();
            station.itemId = FirstOr(site.itemIds, 0, site, "itemIds");
            station.smoke = Effect(object, "Smoke", "fx_smoke", smokeAt);
            return &station;
        }
        case StationKind::ToppingMachine: {
            auto& station = object.AddComponent<ToppingMachine>();
            station.itemId = FirstOr(site.itemIds, 0, site, "itemIds");
            station.conditionItemId = FirstOr(site.inputIds, 0, site, "inputIds");
            return &station;
        }
        case StationKind::AutoCooker: {
            auto& station = object.AddComponent<AutoCooker>();
            station.itemId = FirstOr(site.itemIds, 0, site, "itemIds");
            station.conditionItemId = FirstOr(site.inputIds, 0, site, "inputIds");
            station.smoke = Effect(object, "Smoke", "fx_smoke", smokeAt);
            station.spawnsPos = BuildPlaceSets(object, LevelCounts(engine, site.id), du);
            return &station;
        }
        case StationKind::TakeAwayMachine:
            return &object.AddComponent<TakeAwayMachine>();
        case StationKind::WaterMachine: {
            auto& station = object.AddComponent<WaterMachine>();
            station.itemId = FirstOr(site.itemIds, 0, site, "itemIds");
            station.smoke = Effect(object, "Smoke", "fx_smoke", smokeAt);
            station.tick = Effect(object, "Tick", "fx_tick", smokeAt);
            station.spawnsPos = BuildPlaceSets(object, LevelCounts(engine, site.id), du);
            return &station;
        }
        case StationKind::WaterManualMachine: {
            auto& station = object.AddComponent<WaterManualMachine>();
            station.itemId = FirstOr(site.itemIds, 0, site, "itemIds");
            station.smoke = Effect(object, "Smoke", "fx_smoke", smokeAt);
            station.spawnsPos = BuildPlaceSets(object, LevelCounts(engine, site.id), du);
            return &station;
        }
    }
    return nullptr;
}

}  // namespace

MachineBase* AddStation(engine::GameObject& object, const LayoutStation& site,
                        const StationContext& ctx) {
    const float du = ctx.designUnit;
    const float top = PictureTop(object);
    MachineBase* station = MakeKind(object, site, ctx, top);
    if (!station) {
        engine::Log::Error("station ", site.name, " has a kind no station class plays");
        return nullptr;
    }
    station->id = site.id;
    station->character = ctx.clerk;
    station->designUnit = du;

    engine::GameObject& target = object.CreateChild("Target");
    const engine::Vec2 offset = site.target - site.position;
    target.transform().SetLocalPosition({offset.x, offset.y, 0});
    station->target = engine::Ref<engine::GameObject>(target);

    const engine::Vec3 clockAt{0, -top - kClockGap * du, -0.005f};
    station->workClockNormal =
        engine::Ref<RoundClockController>(BuildRoundClock(object, "WorkClock", clockAt, du));
    station->workClockBoost = engine::Ref<RoundClockController>(
        BuildRoundClock(object, "WorkClockBoost", clockAt + engine::Vec3{0, 0, kBoostClockZ}, du));
    station->workClock = station->workClockNormal;
    CommandIndexTag& tag = BuildIndexTag(object, du);
    tag.gameObject().transform().SetLocalPosition({kTagX * du, clockAt.y, clockAt.z});
    station->indexTag = engine::Ref<CommandIndexTag>(tag);
    WireTap(*station);
    return station;
}

void LinkStations(const std::vector<LayoutStation>& sites,
                  const std::vector<engine::Ref<MachineBase>>& stations) {
    for (std::size_t i = 0; i < sites.size() && i < stations.size(); ++i) {
        auto* pickUp = dynamic_cast<TakeAwayMachine*>(stations[i].get());
        if (!pickUp) {
            continue;
        }
        for (std::size_t j = 0; j < sites.size() && j < stations.size(); ++j) {
            if (j != i && sites[j].id == sites[i].sourceId && stations[j]) {
                pickUp->productionMachineGO =
                    engine::Ref<engine::GameObject>(stations[j]->gameObject());
            }
        }
        if (!pickUp->productionMachineGO) {
            engine::Log::Error("pick-up point ", sites[i].name, " serves station ",
                               sites[i].sourceId, ", which the layout does not place");
        }
    }
}

}  // namespace velmora
