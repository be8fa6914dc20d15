/*
 * Reads the running level into a plain LevelSnapshot value: names, numbers and screen points
 * copied out of the live objects. TakeLevelSnapshot starts from the GameController, then goes
 * through the guest spawner to the guests, the two reception lines and the clerk, and through the
 * scene tree to the stations and the boost buttons. The small Read helpers each turn one live
 * object into its part of the snapshot and share ScreenPoint and ReadClock. The layout adds what
 * the live stations don't report here, such as the items they make and where those come from. The
 * station list is the only thing kept between calls, held per engine by SceneStations.
 */
#include "level/level_snapshot.hpp"

#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/engine_system.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/tap_target.hpp"
#include "engine/ui/world_view.hpp"
#include "level/assistant_character.hpp"
#include "level/command.hpp"
#include "level/customer_controller.hpp"
#include "level/customer_factory.hpp"
#include "level/game_controller.hpp"
#include "level/hotel_product.hpp"
#include "level/level_layout.hpp"
#include "screens/level/boost_in_game.hpp"
#include "stations/machine_base.hpp"

namespace velmora {

namespace {

// The table is indexed by the enum's numeric value, so its order and its count of eight must
// follow CustomerState. A state added in the middle would shift the names after it without any
// error.
const char* CustomerStateName(CustomerState state) {
    static const char* kNames[] = {"Start",      "PreCheckIn",  "PreOrder",      "Ordering",
                                   "AfterOrder", "PreCheckOut", "AfterCheckOut", "Done"};
    // Going through a signed int lets the range check catch negative values as well as those past
    // the table.
    const auto i = static_cast<int>(state);
    return i >= 0 && i < 8 ? kNames[i] : "Unknown";
}

// The switch has no default, so a compiler that warns about unhandled enum values can point at a
// phase added later. Until it gets a case, such a phase reads "Unknown".
const char* PhaseName(GameController::Phase phase) {
    switch (phase) {
        case GameController::Phase::Idle:
            return "Idle";
        case GameController::Phase::Starting:
            return "Starting";
        case GameController::Phase::Playing:
            return "Playing";
        case GameController::Phase::ViolationShown:
            return "ViolationShown";
        case GameController::Phase::AwaitingSecondChance:
            return "AwaitingSecondChance";
        case GameController::Phase::Ending:
            return "Ending";
        case GameController::Phase::Result:
            return "Result";
    }
    return "Unknown";
}

// Where a tap reaches `object`: the centre of its tap target's hit area, else its position.
engine::Vec2 ScreenPoint(engine::Engine& engine, const engine::GameObject& object) {
    // World position is the fallback. A tap target replaces it because its hit area may lie off
    // the object's origin: a reception line's area, for one, reaches much further above the
    // guests' feet than below them.
    engine::Vec2 world = object.transform().position().xy();
    if (const auto* tap = object.GetComponent<engine::TapTarget>()) {
        world = tap->WorldHitRect().center();
    }
    return engine.system<engine::WorldView>().WorldToScreen(world);
}

// The clock of a wait of `elapsed` seconds with phases `w`.
LevelSnapshot::Patience ReadClock(const WaitTimes& w, float elapsed) {
    LevelSnapshot::Patience p;
    float t = elapsed;
    int phase = 0;
    // Takes whole phases off the elapsed time until the rest falls inside one. With waits of 10, 5
    // and 5 seconds and 12 elapsed, the first 10 come off and 2 seconds remain in phase 1.
    // Stopping at phase 2 keeps the index inside the three waits, so time past the end stays in
    // the last phase. A phase of zero length is stepped over at once.
    while (phase < 2 && t >= w[static_cast<std::size_t>(phase)]) {
        t -= w[static_cast<std::size_t>(phase)];
        ++phase;
    }
    const float length = w[static_cast<std::size_t>(phase)];
    p.phase = phase;
    // The share of the current phase used up: 2 of 5 seconds gives 0.4. It is not capped, so 25
    // seconds against waits of 10, 5 and 5 leaves 10 in the last phase and reads 2.0. A zero
    // length would divide by zero, and one of kNoPatience or more stands for a wait that doesn't
    // run out; both read 0.
    p.fraction = length > 0 && length < CustomerController::kNoPatience ? t / length : 0.0f;
    p.elapsed = elapsed;
    for (std::size_t i = 0; i < 3; ++i) {
        p.waitTimes[i] = w[i];
    }
    return p;
}

// A guest who isn't waiting has no clock at all, which a reader can tell from a clock standing at
// 0.
std::optional<LevelSnapshot::Patience> ReadPatience(const CustomerController& guest) {
    if (!guest.IsWaiting) {
        return std::nullopt;
    }
    return ReadClock(guest.waitTimes, guest.timeEslapse);
}

// The item comes from the product component on the guest's active prop. 0 means there is no prop,
// or that the prop is not a product.
int WantedItem(const CustomerController& guest) {
    if (const engine::GameObject* prop = guest.activeProp.get()) {
        if (const auto* product = prop->GetComponent<HotelProduct>()) {
            return product->FoodId();
        }
    }
    return 0;
}

LevelSnapshot::Guest ReadGuest(engine::Engine& engine, const CustomerController& guest) {
    LevelSnapshot::Guest g;
    const engine::GameObject& object = guest.gameObject();
    g.name = object.name();
    g.look = guest.id;
    g.state = CustomerStateName(guest.state);
    g.position = object.transform().position().xy();
    g.screen = ScreenPoint(engine, object);
    g.patience = ReadPatience(guest);
    g.timedOut = guest.isTimedOut();
    g.isHappy = guest.isHappy;
    g.isLike = guest.isLike;
    g.wants = WantedItem(guest);
    g.roomId = guest.customerData.roomId;
    return g;
}

// Keeps the order of the ids. An id the spawner no longer resolves to a guest is dropped, so the
// result can be shorter than the queue and an index in it need not be the place in the line.
std::vector<std::string> Names(const CustomerFactory& spawner,
                               const std::vector<engine::ObjectId>& ids) {
    std::vector<std::string> names;
    for (engine::ObjectId id : ids) {
        if (const CustomerController* guest = spawner.Guest(id)) {
            names.push_back(guest->gameObject().name());
        }
    }
    return names;
}

// The name serves both as the label in the snapshot and as the key for finding the scene object,
// so it must match that object's name. If none is found, the guests are still listed and the
// screen point keeps its default.
LevelSnapshot::Line ReadLine(engine::Engine& engine, const char* name,
                             const CustomerFactory& spawner,
                             const std::vector<engine::ObjectId>& queue,
                             const std::vector<engine::ObjectId>& waiting) {
    LevelSnapshot::Line l;
    l.name = name;
    if (const engine::GameObject* object = engine.scenes().Find(name)) {
        l.screen = ScreenPoint(engine, *object);
    }
    l.guests = Names(spawner, queue);
    l.waiting = Names(spawner, waiting);
    return l;
}

LevelSnapshot::Clerk ReadClerk(engine::Engine& engine, const AssistantCharacter& clerk) {
    LevelSnapshot::Clerk c;
    c.position = clerk.gameObject().transform().position().xy();
    for (int i = 0; i < 2; ++i) {
        c.hands[i] = clerk.ItemIn(i);
        const std::string slot = "HandSlot_" + std::to_string(i);
        // A slot object that isn't found is left out, so handSlots can hold fewer than two
        // entries. Each entry therefore carries its slot's name, and its index must not be taken
        // for the hand.
        if (const engine::GameObject* object = engine.scenes().Find(slot)) {
            c.handSlots.push_back({slot, ScreenPoint(engine, *object)});
        }
    }
    if (Command* active = clerk.activeCommand()) {
        c.activeTask = active->name;
        c.activeTaskDone = active->IsCompleted();
    }
    const int capacity = clerk.capacity();
    // The commands sit in a ring, read from the oldest index onwards and wrapped at the end: with
    // capacity 4 and first index 3 the order is 3, 0, 1, 2. Empty places are skipped. A capacity
    // of 0 never enters the loop, so the remainder is never taken by zero.
    for (int k = 0; k < capacity; ++k) {
        if (const Command* task = clerk.commandAt((clerk.firstIndex() + k) % capacity)) {
            c.tasks.push_back(task->name);
        }
    }
    for (const auto& bubble : clerk.shownBubbles()) {
        c.bubbles.push_back({BubbleTypeName(bubble.type), bubble.itemId});
    }
    c.animation = clerk.lastAnimation();
    return c;
}

LevelSnapshot::Station ReadStation(engine::Engine& engine, const MachineBase& station,
                                   const LevelLayout* layout) {
    const StationReport report = station.Report();
    LevelSnapshot::Station s;
    s.name = station.gameObject().name();
    s.id = station.id;
    // A station's report may name its own kind; an empty one falls back to the class's name.
    s.kind = report.kind.empty() ? std::string(station.KindName()) : report.kind;
    // A room has no unlock of its own: a room that takes part in the level is open.
    s.unlocked = station.isMachineUnlocked || s.kind == "RestRoom";
    s.state = report.state;
    s.stock = report.stock;
    s.capacity = report.capacity;
    s.work = report.workFraction;
    // A negative order is left out for other stations, but a room passes its value on whatever it
    // is.
    if (report.order >= 0 || report.kind == "RestRoom") {
        s.order = report.order;
    }
    s.queued = report.queued;
    s.assigned = report.assigned;
    s.headAtPlace = report.headAtPlace;
    s.heldItem = report.heldItem;
    // The clock needs a real order, above 0, and a first wait above 0. An order of exactly 0 is
    // reported without a clock.
    if (report.order > 0 && report.orderWaitTimes[0] > 0) {
        s.patience = ReadClock(
            {report.orderWaitTimes[0], report.orderWaitTimes[1], report.orderWaitTimes[2]},
            report.orderWaited);
    }
    s.screen = ScreenPoint(engine, station.gameObject());
    if (layout) {
        // Matched by name and not by id, since pots and stands can share one catalogue id. The
        // object was given its layout name when it was built, so renaming either side loses the
        // layout fields below, which then keep their defaults.
        const auto site = std::find_if(layout->stations.begin(), layout->stations.end(),
                                       [&](const LayoutStation& l) { return l.name == s.name; });
        if (site != layout->stations.end()) {
            s.makes = site->itemIds;
            s.from = site->inputIds;
            s.cleanItemId = site->cleanItemId;
            s.refillItemId = site->refillItemId;
            s.rottenItemId = site->rottenItemId;
            // A source id of 0 means the layout names no source. The id is turned into the source
            // station's name, the key that FindStation takes.
            if (site->sourceId != 0) {
                // Stations that share an id (pots, stands) are never a source: the first match.
                const auto source = std::find_if(layout->stations.begin(), layout->stations.end(),
                                                 [&](const LayoutStation& l) {
                                                     return l.id == site->sourceId && !l.SharesId();
                                                 });
                if (source != layout->stations.end()) {
                    s.source = source->name;
                }
            }
        }
    }
    return s;
}

// The stations of a scene in the order of a walk of its tree, kept per engine: the walk is done
// again only when the tree has changed since (a snapshot is taken many times a second, and the
// stations of a level are built with it).
class SceneStations : public engine::EngineSystem {
public:
    // Being an engine system, the cache has one instance per engine and so never mixes the scenes
    // of two engines.
    explicit SceneStations(engine::Engine&) {}

    // The reference is to the cache's own list, which a later call may clear and refill: use it
    // before asking again. The entries are weak in use, so each must be resolved and tested before
    // it is read.
    const std::vector<engine::Ref<MachineBase>>& Of(const engine::Scene& scene) {
        const std::uint64_t version = scene.engine().scenes().treeVersion();
        // Both parts of the key are needed: the handle tells one scene from another, the version
        // tells that objects came or went.
        if (scene.handle() != sceneHandle_ || version != version_) {
            stations_.clear();
            for (std::size_t i = 0; i < scene.rootCount(); ++i) {
                Collect(scene.root(i));
            }
            sceneHandle_ = scene.handle();
            version_ = version;
        }
        return stations_;
    }

private:
    // Depth first, an object's own components before its children, which gives the stations the
    // order of the tree.
    void Collect(const engine::GameObject& object) {
        for (const auto& component : object.components()) {
            if (MachineBase* station = AsStation(*component)) {
                stations_.emplace_back(station);
            }
        }
        for (std::size_t i = 0; i < object.childCount(); ++i) {
            Collect(object.child(i));
        }
    }
    // A cast decided once per class: most of a scene's components are interface parts, and a
    // cast that fails walks the whole class graph each time.
    MachineBase* AsStation(engine::Component& component) {
        // typeid on the reference yields the component's actual class, not Component, so each
        // concrete class gets its own answer.
        const std::type_info* type = &typeid(component);
        auto known = isStation_.find(type);
        if (known == isStation_.end()) {
            known =
                isStation_.emplace(type, dynamic_cast<MachineBase*>(&component) != nullptr).first;
        }
        // Known stations are still cast, because the map holds only yes or no and the caller needs
        // the pointer. Other classes skip the cast.
        return known->second ? dynamic_cast<MachineBase*>(&component) : nullptr;
    }

    // The tree reading the list was taken at (scene handles are never reused in an engine).
    int sceneHandle_ = -1;
    std::uint64_t version_ = 0;
    std::vector<engine::Ref<MachineBase>> stations_;
    std::unordered_map<const std::type_info*, bool> isStation_;  // looked up, never walked
};

// The in-level boost buttons the HUD has, with the player's stock of each kind.
void ReadBoosts(engine::Engine& engine, LevelSnapshot& s) {
    const DataController* data = DataController::Instance(engine);
    for (const char* name : {"BoostCandyButton", "BoostMagicButton"}) {
        const engine::GameObject* object = engine.scenes().Find(name);
        const auto* button = object ? object->GetComponent<BoostInGameScript>() : nullptr;
        if (!button) {
            continue;
        }
        // Reached only for a button found with its script; a missing one has no entry, while a
        // hidden one is listed with shown false and its screen point at the default.
        LevelSnapshot::BoostButton b;
        b.name = name;
        b.type = static_cast<int>(button->type);
        b.stock = data ? data->GetBoostQuantity(b.type) : 0;
        b.shown = object->activeInHierarchy();
        // A hidden button takes no tap: its point is worked out only while it shows (a layout
        // walk up to the canvas, the dearest part of a snapshot otherwise).
        const auto* rect = b.shown ? object->GetComponent<engine::RectTransform>() : nullptr;
        if (rect) {
            b.screen = rect->ScreenRect().center();
        }
        s.boosts.push_back(b);
    }
    // Boosts in force come from the level data and not from the buttons, so they are listed even
    // when the HUD has none.
    if (const LevelDataController* levels = LevelDataController::Instance(engine)) {
        for (BoostType kind : levels->boosts) {
            s.boostsInForce.push_back(static_cast<int>(kind));
        }
    }
}

// The shipped layout of the level's hotel, or none (a level without one, a test scene).
std::optional<LevelLayout> ShippedLayout(engine::Engine& engine, const GameController& game) {
    if (!game.currentLevel) {
        return std::nullopt;
    }
    const HotelDataController* hotels = HotelDataController::Instance(engine);
    const HotelData* hotel =
        hotels ? hotels->GetHotelDataById(game.currentLevel->chapter) : nullptr;
    // Without a catalogue entry the name is made from the chapter number: chapter 3 gives
    // "Hotel_3".
    const std::string base =
        hotel ? hotel->sceneName : "Hotel_" + std::to_string(game.currentLevel->chapter);
    const auto doc = engine.assets().Load(LevelLayoutDocument(base));
    if (!doc) {
        return std::nullopt;
    }
    try {
        // A layout that can't be read costs the snapshot only its layout fields: the problem is
        // logged and the rest is still taken. The text is parsed on each call, which a caller
        // avoids by passing its own layout.
        return ReadLevelLayout(doc->text, LevelLayoutDocument(base));
    } catch (const std::exception& e) {
        engine::Log::Warn(std::string("level snapshot: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace

// Gives the first guest of that name, or null. The pointer leads into this snapshot's own vector,
// so it must not outlive the snapshot or a change to the list; the two finders below work the same
// way.
const LevelSnapshot::Guest* LevelSnapshot::FindGuest(const std::string& name) const {
    for (const Guest& g : guests) {
        if (g.name == name) {
            return &g;
        }
    }
    return nullptr;
}

const LevelSnapshot::Station* LevelSnapshot::FindStation(const std::string& name) const {
    for (const Station& s : stations) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

const LevelSnapshot::Line* LevelSnapshot::FindLine(const std::string& name) const {
    for (const Line& l : lines) {
        if (l.name == name) {
            return &l;
        }
    }
    return nullptr;
}

// Returns nothing when no GameController exists, that is, outside a level. Everything else
// missing, such as the current level, the spawner or the layout, only leaves its own fields at
// their defaults.
std::optional<LevelSnapshot> TakeLevelSnapshot(engine::Engine& engine, const LevelLayout* layout) {
    GameController* game = GameController::Instance(engine);
    if (!game) {
        return std::nullopt;
    }
    // Declared outside the branch because `layout` may point into it until the stations have been
    // read.
    std::optional<LevelLayout> shipped;
    if (!layout) {
        shipped = ShippedLayout(engine, *game);
        layout = shipped ? &*shipped : nullptr;
    }
    const CustomerFactory* spawner = CustomerFactory::Instance(engine);
    LevelSnapshot s;
    s.scene = game->gameObject().scene().name();
    if (const auto& level = game->currentLevel) {
        s.hotel = level->chapter;
        s.level = level->id;
        s.objectiveId = level->objectiveId;
        s.objective = level->objective;
        s.conditions.assign(level->conditions.begin(), level->conditions.end());
        s.limitTime = level->limitTime;
    }
    s.phase = PhaseName(game->phase());
    s.won = game->won();
    s.coinGain = game->coinGain;
    s.servedGain = game->servedGain;
    s.likeGain = game->likeGain;
    s.happyGain = game->happyGain;
    s.guestOut = game->guestOut;
    s.throwCount = game->throwCount;
    s.noServeCount = game->noServeCount;
    s.violatedId = game->violatedId;
    s.retryCount = game->retryCount;
    s.bonusCustomer = game->bonusCustomer;
    s.bonusTime = game->bonusTime;
    s.objectiveGain = game->GetObjectiveGain();
    s.remainTime = game->RemainTime();
    s.totalTime = game->TotalTime();
    s.totalCustomers = game->TotalCustomers();
    // Guests, lines and clerk are all reached through the spawner, so without one they stay empty
    // while the stations and boosts below are still read.
    if (spawner) {
        s.totalSpawnedCustomer = spawner->totalSpawnedCustomer;
        s.totalCompletedCustomer = spawner->totalCompletedCustomer;
        for (const CustomerController* guest : spawner->activeCustomers()) {
            s.guests.push_back(ReadGuest(engine, *guest));
        }
        const ReceptionLines& l = spawner->lines;
        s.lines.push_back(
            ReadLine(engine, "CheckInLine", *spawner, l.queueCustomers(), l.waitingCustomers()));
        s.lines.push_back(ReadLine(engine, "CheckOutLine", *spawner, l.queueOutCustomers(),
                                   l.waitingOutCustomers()));
        if (const AssistantCharacter* clerk = spawner->clerkCharacter.get()) {
            s.clerk = ReadClerk(engine, *clerk);
        }
    }
    const auto& stations = engine.system<SceneStations>().Of(game->gameObject().scene());
    s.stations.reserve(stations.size());
    for (const engine::Ref<MachineBase>& station : stations) {
        if (const MachineBase* live = station.get()) {
            s.stations.push_back(ReadStation(engine, *live, layout));
        }
    }
    ReadBoosts(engine, s);
    return s;
}

}  // namespace velmora
