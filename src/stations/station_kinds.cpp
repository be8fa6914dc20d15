/*
 * Turns layout entries into working stations in two passes. AddStation first builds one station:
 * it measures the picture, lets MakeKind or MakeGuestStation add the component and the parts of
 * its kind, then adds what all stations share, such as the target point, work clocks and number
 * tag. LinkStations runs once the stations exist, because it connects them to each other through
 * the layout's sourceId. Both lists it gets must run in parallel, with stations[i] built from
 * sites[i]. Sizes are in design units and are scaled by ctx.designUnit; negative local y is up the
 * screen.
 */
#include "stations/station_kinds.hpp"

#include <algorithm>
#include <string>

#include "core/widgets/mecanim_animation_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/machine_data.hpp"
#include "engine/anim/animator.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/sprite_catalog.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/animator_look.hpp"
#include "level/command_index_tag.hpp"
#include "level/round_clock_controller.hpp"
#include "stations/auto_cooker.hpp"
#include "stations/cheese_machine.hpp"
#include "stations/clean_room.hpp"
#include "stations/fireplace.hpp"
#include "stations/float_storage.hpp"
#include "stations/flower_garden.hpp"
#include "stations/flower_pot_room.hpp"
#include "stations/flower_pot_spawn.hpp"
#include "stations/kebab_machine.hpp"
#include "stations/machine_base.hpp"
#include "stations/rest_room.hpp"
#include "stations/souvenir_refill_machine.hpp"
#include "stations/souvenir_stall.hpp"
#include "stations/station_parts.hpp"
#include "stations/take_away_machine.hpp"
#include "stations/taxi_machine.hpp"
#include "stations/topping_machine.hpp"
#include "stations/water_machine.hpp"
#include "stations/water_manual_machine.hpp"
#include "stations/welcome_gate.hpp"

namespace velmora {

namespace {

// Where the parts of a station sit, in design units from its feet (y down the screen).
constexpr float kClockGap = 0.5f;        // the work clock's centre over the picture's top
constexpr float kTagX = -0.75f;          // the task-number tag, left of the clock
constexpr float kSmokeGap = 0.25f;       // the smoke over the picture's top
constexpr float kRoomOrderDrop = 0.4f;   // a room's order clock under the picture's top
// Smaller z is nearer the viewer. The other small z offsets here are local to the station, while
// this one is a world depth and has to be converted before use.
constexpr float kOrderWorldZ = -0.05f;   // world depth of a room's order: nearer than the floor
constexpr float kBoostClockZ = -0.001f;  // the boost clock just in front of the normal one
constexpr float kStockGap = 0.3f;        // design units between two stock pictures
constexpr float kStockDrop = 0.35f;      // the stock row under the picture's top
constexpr float kStockScale = 0.45f;     // a stock picture's scale
constexpr float kFlowerLift = 0.55f;     // a pot's or stand's flower over its feet
// The welcome gate's opening clock uses the same offset.
constexpr float kFireClockX = 0.75f;     // the fire's burning clock, right of the work clock

// Takes the first id of a list for stations that handle a single item. An empty list is logged as
// a layout error, but the station is still built with the fallback.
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
    // The unlocked picture is expected as the second child, so the order of the object's children
    // matters. Without it the height counts as 0 and the parts are placed relative to the feet.
    if (object.childCount() < 2) {
        return 0;
    }
    const auto* picture = object.child(1).GetComponentInChildren<engine::SpriteRenderer>(true);
    if (!picture) {
        return 0;
    }
    const auto* described =
        object.scene().engine().system<engine::SpriteCatalog>().Find(picture->sprite);
    // The pivot's y is the share of the picture that lies above the feet: a picture 2 units high
    // with pivot 0.9 reaches 1.8 above them. A sprite missing from the catalogue is treated as
    // centred, which gives half its height.
    const float pivotY = described ? described->pivot.y : 0.5f;
    return picture->DrawSize().y * pivotY;
}

// Makes a child with one sprite that starts hidden; the station keeps the returned reference so it
// can switch the effect on.
engine::Ref<engine::GameObject> Effect(engine::GameObject& parent, const char* name,
                                       const char* sprite, engine::Vec3 local) {
    engine::GameObject& effect = parent.CreateChild(name, false);
    effect.transform().SetLocalPosition(local);
    effect.AddComponent<engine::SpriteRenderer>().sprite = sprite;
    return engine::Ref<engine::GameObject>(effect);
}

// A point of the station given in world units, as a child so that it moves with the station.
engine::Ref<engine::GameObject> Point(engine::GameObject& object, const char* name,
                                      engine::Vec2 world, const LayoutStation& site) {
    engine::GameObject& point = object.CreateChild(name);
    // The layout gives world positions, so the station's own position is taken off to get a local
    // one: world (5, 3) for a station at (4, 1) becomes (1, 2).
    const engine::Vec2 offset = world - site.position;
    point.transform().SetLocalPosition({offset.x, offset.y, 0});
    return engine::Ref<engine::GameObject>(point);
}

// A layout without a queue head lets the line start at the station's target point.
engine::Ref<engine::GameObject> QueueHead(engine::GameObject& object, const LayoutStation& site) {
    return Point(object, "QueueHead", site.queueHead.value_or(site.target), site);
}

// The layout's queue step (design units, y down the screen) as the stations' step (y up).
void ApplyQueueStep(engine::Vec3& offSet, const LayoutStation& site) {
    // Without a step in the layout the station keeps the offSet of its own class. With one, y
    // changes sign and z stays: a step of (0.6, 0.2) becomes (0.6, -0.2).
    if (site.queueStep) {
        offSet = {site.queueStep->x, -site.queueStep->y, offSet.z};
    }
}

// A row of small item pictures over the station (logs in the fire's basket, souvenirs on the
// stall's shelf), all hidden until the station shows its stock.
engine::Ref<engine::GameObject> StockRow(engine::GameObject& object, const char* sprite, int count,
                                         float top, float du) {
    engine::GameObject& row = object.CreateChild("Stock");
    row.transform().SetLocalPosition({0, -top + kStockDrop * du, -0.006f});
    // Centres the row on the station. With three pictures and du 1, first is -0.5 * 0.3 * 2 =
    // -0.3, so they stand at -0.3, 0 and 0.3. A single picture stands at 0, and a count of 0 or
    // less gives an empty row.
    const float first = -0.5f * kStockGap * du * static_cast<float>(count - 1);
    for (int k = 0; k < count; ++k) {
        engine::GameObject& item = row.CreateChild("Item_" + std::to_string(k), false);
        item.transform().SetLocalPosition({first + kStockGap * du * static_cast<float>(k), 0, 0});
        item.transform().SetLocalScale({kStockScale, kStockScale, 1});
        item.AddComponent<engine::SpriteRenderer>().sprite = sprite;
    }
    return engine::Ref<engine::GameObject>(row);
}

// The animated body of a station (the gate's wings, the fire's flames): an animator whose
// state the station plays.
// The picture follows the body's state: `working` while it plays "Work", else `resting`.
engine::Animator& Body(engine::GameObject& object, const char* resting, const char* working) {
    engine::Animator& body = object.CreateChild("Body").AddComponent<engine::Animator>();
    // The look sits on the station while the animator sits on the Body child. It ties the two
    // together by changing the sprite of the station's existing picture, so Body itself gets no
    // sprite here.
    auto& look = object.AddComponent<AnimatorLook>();
    look.animator = engine::Ref<engine::Animator>(body);
    if (object.childCount() > 1) {
        look.picture = engine::Ref<engine::SpriteRenderer>(
            object.child(1).GetComponentInChildren<engine::SpriteRenderer>(true));
    }
    look.resting = resting;
    look.states = {{"Work", working}};
    return body;
}

// Gives the largest stock the station has at any level, so that one row of pictures is enough for
// all of them: counts of 3, 4 and 6 give 6. The fallback is used when the catalogue, the station's
// entry or its counts are missing.
int StockOf(engine::Engine& engine, int id, int fallback) {
    const HotelDataController* catalogue = HotelDataController::Instance(engine);
    const MachineData* data = catalogue ? catalogue->GetMachineDataById(id) : nullptr;
    if (!data || data->count.empty()) {
        return fallback;
    }
    // Starting from 0 means that negative counts cannot make the result negative.
    int most = 0;
    for (int c : data->count) {
        most = std::max(most, c);
    }
    return most;
}

// The catalogue's per-level capacities of a station (one place set per level).
std::vector<int> LevelCounts(engine::Engine& engine, int id) {
    const HotelDataController* catalogue = HotelDataController::Instance(engine);
    const MachineData* data = catalogue ? catalogue->GetMachineDataById(id) : nullptr;
    if (!data) {
        // A station missing from the catalogue still gets one place set, with a single place.
        return {1};
    }
    return std::vector<int>(data->count.begin(), data->count.end());
}

// A room's signs: the highlight behind it, the arrow over it while the player picks a room, the
// closed door and its knob on a taken room, and the dirt on a dirty one. The door sits in the
// picture's doorway.
void BuildRoomSigns(RestRoom& room, engine::GameObject& object, float top, float du) {
    // The z values set the drawing order, smaller being nearer: the highlight at 0.005 lies behind
    // the picture, then come the door at -0.002, its knob at -0.003, and the arrow and dirt at
    // -0.004. The knob must stay in front of the door or it would be covered.
    room.fxRoom = Effect(object, "Highlight", "room_highlight", {0, 0, 0.005f});
    room.arrowEffect = Effect(object, "Arrow", "room_arrow", {0, -top, -0.004f});
    room.door = Effect(object, "Door", "room_door", {0, 0.0875f * du, -0.002f});
    room.doorKnob = Effect(object, "Knob", "room_knob", {0.225f * du, -0.54f * du, -0.003f});
    room.trash = Effect(object, "Trash", "room_trash", {-0.7f * du, -0.25f * du, -0.004f});
    // The order clock (and the order's picture over it) sits on the room's sign, inside the
    // picture: over the picture's top it would hide under the level's top bar. It is drawn in
    // front of everything standing on the floor, the guest calling at the door included.
    const float inFront = kOrderWorldZ - object.transform().position().z;
    // Taking off the room's own z gives the clock a fixed world depth: an unscaled room at z 0.02
    // gets a local -0.07, which is -0.05 in the world.
    room.clock = engine::Ref<RoundClockController>(
        BuildRoundClock(object, "OrderClock", {0, -top + kRoomOrderDrop * du, inFront}, du));
}

// The stations guests visit on their own route (and the ones that serve those): queues, stocks,
// flowers and departures.
MachineBase* MakeGuestStation(engine::GameObject& object, const LayoutStation& site,
                              const StationContext& ctx, float top) {
    engine::Engine& engine = object.scene().engine();
    const float du = ctx.designUnit;
    // An empty list gives 0 here without an error, unlike FirstOr. The garden, the float storage
    // and the taxi read 0 as "not set" and keep the itemId of their class; the gate, the fire and
    // the stall take the 0 as it is.
    const int item = site.itemIds.empty() ? 0 : site.itemIds.front();
    switch (site.kind) {
        case StationKind::WelcomeGate: {
            auto& gate = object.AddComponent<WelcomeGate>();
            gate.itemId = item;
            gate.receiptTableId = ctx.receiptTableId;
            gate.queueTarget = QueueHead(object, site);
            ApplyQueueStep(gate.offSet, site);
            gate.clock = engine::Ref<RoundClockController>(BuildRoundClock(
                object, "OpenClock", {kFireClockX * du, -top - kClockGap * du, -0.005f}, du));
            // The gate rests with the layout's sprite and shows the open one while its body plays
            // "Work".
            gate.gate = engine::Ref<engine::Animator>(
                Body(object, site.sprite.c_str(), "welcome_gate_open"));
            return &gate;
        }
        case StationKind::Fireplace: {
            auto& fire = object.AddComponent<Fireplace>();
            fire.itemId = item;
            // The stock must be settled before StockRow is called below, since the row gets one
            // picture per unit of itemMax. A layout stock of 0 or less keeps the class's own
            // value.
            if (site.stock > 0) {
                fire.itemMax = site.stock;
            }
            fire.queueTarget = QueueHead(object, site);
            ApplyQueueStep(fire.offSet, site);
            fire.activeClock = engine::Ref<RoundClockController>(BuildRoundClock(
                object, "BurnClock", {kFireClockX * du, -top - kClockGap * du, -0.005f}, du));
            fire.items = StockRow(object, "item_firewood", fire.itemMax, top, du);
            // The other way round from the gate: here the layout's sprite is the burning picture,
            // shown during "Work", and the cold one is the resting picture.
            engine::Animator& body = Body(object, "fireplace_cold", site.sprite.c_str());
            // The controller is added to the Body child, the object that also holds the animator.
            fire.mecanimController = engine::Ref<MecanimAnimationController>(
                body.gameObject().AddComponent<MecanimAnimationController>());
            return &fire;
        }
        case StationKind::FlowerGarden: {
            auto& garden = object.AddComponent<FlowerGarden>();
            if (item != 0) {
                garden.itemId = item;
            }
            garden.receiptTableId = ctx.receiptTableId;
            garden.queueTarget = QueueHead(object, site);
            ApplyQueueStep(garden.offSet, site);
            return &garden;
        }
        case StationKind::SouvenirStall: {
            auto& stall = object.AddComponent<SouvenirStall>();
            stall.itemId = item;
            stall.receiptTableId = ctx.receiptTableId;
            stall.queueTarget = QueueHead(object, site);
            ApplyQueueStep(stall.offSet, site);
            // The row is sized from the catalogue by site.id, because the station's own id is not
            // set until AddStation gets it back. It may hold more pictures than the current level
            // needs; the stall shows just as many as it has in stock.
            stall.items =
                StockRow(object, "item_souvenir", StockOf(engine, site.id, stall.itemMax), top, du);
            return &stall;
        }
        case StationKind::SouvenirRefillMachine: {
            auto& point = object.AddComponent<SouvenirRefillMachine>();
            // The item the clerk has to bring comes from refillItemId, not from itemIds. The
            // station to restock is set later, in LinkRefills.
            point.itemId = site.refillItemId;
            return &point;
        }
        case StationKind::FlowerPotRoom: {
            auto& pot = object.AddComponent<FlowerPotRoom>();
            pot.freshItemId = item;
            pot.rottenItemId = site.rottenItemId;
            // World y grows down the screen, so subtracting the lift moves the flower up. Point
            // takes the site's position off again, which leaves a local offset of (0, -0.55 * du).
            pot.spawnPos =
                Point(object, "Flower", site.position - engine::Vec2{0, kFlowerLift * du}, site);
            return &pot;
        }
        case StationKind::FlowerPotSpawn: {
            auto& stand = object.AddComponent<FlowerPotSpawn>();
            stand.freshItemId = item;
            stand.rottenItemId = site.rottenItemId;
            stand.index = ctx.shareIndex;
            stand.spawnPos =
                Point(object, "Flower", site.position - engine::Vec2{0, kFlowerLift * du}, site);
            return &stand;
        }
        case StationKind::FloatStorage: {
            auto& storage = object.AddComponent<FloatStorage>();
            if (item != 0) {
                storage.itemId = item;
            }
            storage.receiptTableId = ctx.receiptTableId;
            storage.queueTarget = QueueHead(object, site);
            // The layout's exitPos serves two kinds: here it is where things leave the storage's
            // place, and for the taxi it is the end of the drive.
            storage.disposePos = Point(object, "Exit", site.exitPos, site);
            return &storage;
        }
        case StationKind::TaxiMachine: {
            auto& taxi = object.AddComponent<TaxiMachine>();
            if (item != 0) {
                taxi.itemId = item;
            }
            taxi.receiptTableId = ctx.receiptTableId;
            taxi.queueTarget = QueueHead(object, site);
            taxi.taxiWaitPos = Point(object, "TaxiStop", site.vehicleStop, site);
            taxi.spawnPoint = Point(object, "TaxiStart", site.vehicleStart, site);
            taxi.finalPoint = Point(object, "TaxiEnd", site.exitPos, site);
            return &taxi;
        }
        // The last stop for a kind that neither switch knows. The null goes back through MakeKind
        // to AddStation, which logs the error.
        default:
            return nullptr;
    }
}

// Handles the rooms and the item-making stations itself and leaves the other kinds to
// MakeGuestStation. A new kind needs a case in one of the two switches.
MachineBase* MakeKind(engine::GameObject& object, const LayoutStation& site,
                      const StationContext& ctx, float top) {
    engine::Engine& engine = object.scene().engine();
    const float du = ctx.designUnit;
    // Smoke stands a quarter of a design unit above the picture: with top 1.2 and du 1, y is
    // -1.45. The water machine's tick uses the same spot.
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
            // This station takes the whole lists of items and inputs, so an empty list is not
            // reported here as FirstOr would do.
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
            // The place sets follow the order of the catalogue's counts, one set for each level,
            // so counts of 1, 2 and 3 ask for three sets.
            station.spawnsPos = BuildPlaceSets(object, LevelCounts(engine, site.id), du);
            return &station;
        }
        case StationKind::TakeAwayMachine:
            // Nothing is set here, as the station it serves may not be built yet; LinkStations
            // fills that in.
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
        default:
            return MakeGuestStation(object, site, ctx, top);
    }
}

// The station of `id` among the built ones, or null.
MachineBase* Built(const std::vector<LayoutStation>& sites,
                   const std::vector<engine::Ref<MachineBase>>& stations, std::int32_t id) {
    // Stops at the end of the shorter list and skips empty references, so a station that could not
    // be built is treated as not placed. The first match wins if an id occurs twice.
    for (std::size_t j = 0; j < sites.size() && j < stations.size(); ++j) {
        if (sites[j].id == id && stations[j]) {
            return stations[j].get();
        }
    }
    return nullptr;
}

// Connects each refill point with the station it restocks, in both directions: the point gets the
// station's object, and a fire or a stall gets the point as its refiller, which the stall uses to
// send the clerk there after a sale.
void LinkRefills(const std::vector<LayoutStation>& sites,
                 const std::vector<engine::Ref<MachineBase>>& stations) {
    for (std::size_t i = 0; i < sites.size() && i < stations.size(); ++i) {
        // An empty reference gives null and the cast passes it on, so unbuilt stations and other
        // kinds are both skipped here.
        auto* point = dynamic_cast<SouvenirRefillMachine*>(stations[i].get());
        if (!point) {
            continue;
        }
        MachineBase* stocked = Built(sites, stations, sites[i].sourceId);
        // Being placed is not enough: the station must also implement IRefillMachine, or the point
        // stays unlinked and the error is logged.
        if (!stocked || !dynamic_cast<IRefillMachine*>(stocked)) {
            engine::Log::Error("refill point ", sites[i].name, " restocks station ",
                               sites[i].sourceId, ", which the layout does not place");
            continue;
        }
        point->refillMachine = engine::Ref<engine::GameObject>(stocked->gameObject());
        // Only these two kinds store a refiller. If two points name the same station, the later
        // one in the layout replaces the earlier as its refiller, while both points still refer to
        // the station.
        if (auto* fire = dynamic_cast<Fireplace*>(stocked)) {
            fire->refiller = engine::Ref<MachineBase>(*point);
        } else if (auto* stall = dynamic_cast<SouvenirStall*>(stocked)) {
            stall->refiller = engine::Ref<SouvenirRefillMachine>(*point);
        }
    }
}

// Gives each flower pot the guest room it belongs to. A sourceId that leads to a station other
// than a RestRoom is reported in the same way as a missing one, and the pot's room stays unset.
void LinkPots(const std::vector<LayoutStation>& sites,
              const std::vector<engine::Ref<MachineBase>>& stations) {
    for (std::size_t i = 0; i < sites.size() && i < stations.size(); ++i) {
        auto* pot = dynamic_cast<FlowerPotRoom*>(stations[i].get());
        if (!pot) {
            continue;
        }
        auto* room = dynamic_cast<RestRoom*>(Built(sites, stations, sites[i].sourceId));
        if (!room) {
            engine::Log::Error("flower pot ", sites[i].name, " belongs to room ", sites[i].sourceId,
                               ", which the layout does not place");
            continue;
        }
        pot->room = engine::Ref<RestRoom>(*room);
    }
}

}  // namespace

MachineBase* AddStation(engine::GameObject& object, const LayoutStation& site,
                        const StationContext& ctx) {
    const float du = ctx.designUnit;
    // Measured before anything is added, while the object's second child is still the picture it
    // came with. All the clocks and signs are then placed from this height.
    const float top = PictureTop(object);
    MachineBase* station = MakeKind(object, site, ctx, top);
    if (!station) {
        engine::Log::Error("station ", site.name, " has a kind no station class plays");
        return nullptr;
    }
    station->id = site.id;
    station->character = ctx.clerk;
    station->designUnit = du;

    // The point where the clerk goes is a child, stored relative to the station: a target at (2,
    // 4.5) for a station at (2, 3) gives (0, 1.5).
    engine::GameObject& target = object.CreateChild("Target");
    const engine::Vec2 offset = site.target - site.position;
    target.transform().SetLocalPosition({offset.x, offset.y, 0});
    station->target = engine::Ref<engine::GameObject>(target);

    const engine::Vec3 clockAt{0, -top - kClockGap * du, -0.005f};
    station->workClockNormal =
        engine::Ref<RoundClockController>(BuildRoundClock(object, "WorkClock", clockAt, du));
    // Both clocks share one place, with the boost clock 0.001 nearer so that the two do not lie at
    // the same depth. The station starts with the normal one as its current clock.
    station->workClockBoost = engine::Ref<RoundClockController>(
        BuildRoundClock(object, "WorkClockBoost", clockAt + engine::Vec3{0, 0, kBoostClockZ}, du));
    station->workClock = station->workClockNormal;
    CommandIndexTag& tag = BuildIndexTag(object, du);
    // The tag takes its height and depth from the work clock, so moving the clock moves the tag
    // with it; only its x differs.
    tag.gameObject().transform().SetLocalPosition({kTagX * du, clockAt.y, clockAt.z});
    station->indexTag = engine::Ref<CommandIndexTag>(tag);
    WireTap(*station);
    return station;
}

// Call this after AddStation has run for the whole layout: a link can point to a station later in
// the list, and one that is not there yet would be reported as missing.
void LinkStations(const std::vector<LayoutStation>& sites,
                  const std::vector<engine::Ref<MachineBase>>& stations) {
    for (std::size_t i = 0; i < sites.size() && i < stations.size(); ++i) {
        auto* pickUp = dynamic_cast<TakeAwayMachine*>(stations[i].get());
        if (!pickUp) {
            continue;
        }
        for (std::size_t j = 0; j < sites.size() && j < stations.size(); ++j) {
            // The pick-up point itself is left out, so it can share the id of the station it
            // serves without being linked to itself. The search does not stop at a match, so the
            // last one wins, unlike in Built.
            if (j != i && sites[j].id == sites[i].sourceId && stations[j]) {
                pickUp->productionMachineGO =
                    engine::Ref<engine::GameObject>(stations[j]->gameObject());
            }
        }
        // Still empty after the whole search means that no other built station has the wanted id.
        // The pick-up point stays in the level without a link.
        if (!pickUp->productionMachineGO) {
            engine::Log::Error("pick-up point ", sites[i].name, " serves station ",
                               sites[i].sourceId, ", which the layout does not place");
        }
    }
    LinkRefills(sites, stations);
    LinkPots(sites, stations);
}

}  // namespace velmora
