#include "level/level_state.hpp"

#include <nlohmann/json.hpp>

#include "data/level_data.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/tap_target.hpp"
#include "engine/ui/world_view.hpp"
#include "level/assistant_character.hpp"
#include "level/command.hpp"
#include "level/customer_controller.hpp"
#include "level/customer_factory.hpp"
#include "level/food.hpp"
#include "level/game_controller.hpp"
#include "level/hotel_product.hpp"
#include "stations/machine_base.hpp"

namespace velmora {

namespace {

using Json = nlohmann::ordered_json;

const char* CustomerStateName(CustomerState state) {
    static const char* kNames[] = {"Start",      "PreCheckIn",  "PreOrder",      "Ordering",
                                   "AfterOrder", "PreCheckOut", "AfterCheckOut", "Done"};
    const auto i = static_cast<int>(state);
    return i >= 0 && i < 8 ? kNames[i] : "Unknown";
}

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

Json Point(engine::Vec2 p) {
    return Json::array({p.x, p.y});
}
Json Point(engine::Vec3 p) {
    return Json::array({p.x, p.y});
}

// Where a tap reaches `object`: the centre of its tap target's hit area, else its position.
Json ScreenPoint(engine::Engine& engine, const engine::GameObject& object) {
    engine::Vec2 world = object.transform().position().xy();
    if (const auto* tap = object.GetComponent<engine::TapTarget>()) {
        world = tap->WorldHitRect().center();
    }
    return Point(engine.system<engine::WorldView>().WorldToScreen(world));
}

Json Counters(const GameController& game, const CustomerFactory* spawner) {
    Json c;
    c["coinGain"] = game.coinGain;
    c["servedGain"] = game.servedGain;
    c["likeGain"] = game.likeGain;
    c["happyGain"] = game.happyGain;
    c["guestOut"] = game.guestOut;
    c["throwCount"] = game.throwCount;
    c["noServeCount"] = game.noServeCount;
    c["violatedId"] = game.violatedId;
    c["retryCount"] = game.retryCount;
    c["bonusCustomer"] = game.bonusCustomer;
    c["bonusTime"] = game.bonusTime;
    c["objectiveGain"] = game.GetObjectiveGain();
    c["remainTime"] = game.RemainTime();
    c["totalTime"] = game.TotalTime();
    c["totalCustomers"] = game.TotalCustomers();
    c["totalSpawnedCustomer"] = spawner ? spawner->totalSpawnedCustomer : 0;
    c["totalCompletedCustomer"] = spawner ? spawner->totalCompletedCustomer : 0;
    return c;
}

Json Level(const GameController& game) {
    Json l;
    if (const auto& level = game.currentLevel) {
        l["hotel"] = level->chapter;
        l["level"] = level->id;
        l["objectiveId"] = level->objectiveId;
        l["objective"] = level->objective;
        l["conditions"] = level->conditions;
        l["limitTime"] = level->limitTime;
    }
    l["phase"] = PhaseName(game.phase());
    l["won"] = game.won() ? Json(*game.won()) : Json(nullptr);
    return l;
}

// The patience clock: phase 0..2 and the fraction of that phase gone; null when not waiting.
Json Patience(const CustomerController& guest) {
    if (!guest.IsWaiting) {
        return nullptr;
    }
    Json p;
    const WaitTimes& w = guest.waitTimes;
    float t = guest.timeEslapse;
    int phase = 0;
    while (phase < 2 && t >= w[static_cast<std::size_t>(phase)]) {
        t -= w[static_cast<std::size_t>(phase)];
        ++phase;
    }
    const float length = w[static_cast<std::size_t>(phase)];
    p["phase"] = phase;
    p["fraction"] = length > 0 && length < CustomerController::kNoPatience ? t / length : 0.0f;
    p["elapsed"] = guest.timeEslapse;
    p["waitTimes"] = Json::array({w[0], w[1], w[2]});
    return p;
}

int WantedItem(const CustomerController& guest) {
    if (const engine::GameObject* prop = guest.activeProp.get()) {
        if (const auto* product = prop->GetComponent<HotelProduct>()) {
            return product->FoodId();
        }
    }
    return 0;
}

Json Guest(engine::Engine& engine, const CustomerController& guest) {
    Json g;
    const engine::GameObject& object = guest.gameObject();
    g["name"] = object.name();
    g["look"] = guest.id;
    g["state"] = CustomerStateName(guest.state);
    g["position"] = Point(object.transform().position());
    g["screen"] = ScreenPoint(engine, object);
    g["patience"] = Patience(guest);
    g["timedOut"] = guest.isTimedOut();
    g["isHappy"] = guest.isHappy;
    g["isLike"] = guest.isLike;
    g["wants"] = WantedItem(guest);
    g["roomId"] = guest.customerData.roomId;
    return g;
}

Json Names(const CustomerFactory& spawner, const std::vector<engine::ObjectId>& ids) {
    Json names = Json::array();
    for (engine::ObjectId id : ids) {
        if (const CustomerController* guest = spawner.Guest(id)) {
            names.push_back(guest->gameObject().name());
        }
    }
    return names;
}

Json Line(engine::Engine& engine, const char* name, const CustomerFactory& spawner,
          const std::vector<engine::ObjectId>& queue,
          const std::vector<engine::ObjectId>& waiting) {
    Json l;
    l["name"] = name;
    if (const engine::GameObject* object = engine.scenes().Find(name)) {
        l["screen"] = ScreenPoint(engine, *object);
    }
    l["guests"] = Names(spawner, queue);
    l["waiting"] = Names(spawner, waiting);
    return l;
}

Json Clerk(engine::Engine& engine, const AssistantCharacter& clerk) {
    Json c;
    c["position"] = Point(clerk.gameObject().transform().position());
    Json hands = Json::array();
    for (int i = 0; i < 2; ++i) {
        hands.push_back(clerk.ItemIn(i));
    }
    c["hands"] = hands;
    Json slots = Json::array();
    for (int i = 0; i < 2; ++i) {
        const std::string slot = "HandSlot_" + std::to_string(i);
        if (const engine::GameObject* object = engine.scenes().Find(slot)) {
            slots.push_back({{"name", slot}, {"screen", ScreenPoint(engine, *object)}});
        }
    }
    c["handSlots"] = slots;
    const Command* active = clerk.activeCommand();
    c["activeTask"] = active ? Json(active->name) : Json(nullptr);
    Json tasks = Json::array();
    const int capacity = clerk.capacity();
    for (int k = 0; k < capacity; ++k) {
        if (const Command* task = clerk.commandAt((clerk.firstIndex() + k) % capacity)) {
            tasks.push_back(task->name);
        }
    }
    c["tasks"] = tasks;
    Json bubbles = Json::array();
    for (const auto& bubble : clerk.shownBubbles()) {
        bubbles.push_back({{"type", BubbleTypeName(bubble.type)}, {"item", bubble.itemId}});
    }
    c["bubbles"] = bubbles;
    c["animation"] = clerk.lastAnimation();
    return c;
}

Json Station(engine::Engine& engine, const MachineBase& station) {
    const StationReport report = station.Report();
    Json s;
    s["name"] = station.gameObject().name();
    s["id"] = station.id;
    s["kind"] = report.kind.empty() ? station.KindName() : report.kind;
    // A room has no unlock of its own: a room that takes part in the level is open.
    s["unlocked"] = station.isMachineUnlocked || s["kind"] == "RestRoom";
    s["state"] = report.state;
    s["stock"] = report.stock;
    s["capacity"] = report.capacity;
    s["work"] = report.workFraction;
    if (report.order >= 0 || report.kind == "RestRoom") {
        s["order"] = report.order;
    }
    s["screen"] = ScreenPoint(engine, station.gameObject());
    return s;
}

void CollectStations(const engine::GameObject& object, std::vector<const MachineBase*>& out) {
    for (const auto& component : object.components()) {
        if (const auto* station = dynamic_cast<const MachineBase*>(component.get())) {
            out.push_back(station);
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        CollectStations(object.child(i), out);
    }
}

}  // namespace

std::string LevelStateJson(engine::Engine& engine) {
    GameController* game = GameController::Instance(engine);
    if (!game) {
        return "";
    }
    const CustomerFactory* spawner = CustomerFactory::Instance(engine);
    Json state;
    state["scene"] = game->gameObject().scene().name();
    state["level"] = Level(*game);
    state["counters"] = Counters(*game, spawner);
    Json guests = Json::array();
    Json lines = Json::array();
    if (spawner) {
        for (const CustomerController* guest : spawner->activeCustomers()) {
            guests.push_back(Guest(engine, *guest));
        }
        const ReceptionLines& l = spawner->lines;
        lines.push_back(
            Line(engine, "CheckInLine", *spawner, l.queueCustomers(), l.waitingCustomers()));
        lines.push_back(
            Line(engine, "CheckOutLine", *spawner, l.queueOutCustomers(), l.waitingOutCustomers()));
    }
    state["guests"] = guests;
    state["lines"] = lines;
    const AssistantCharacter* clerk = spawner ? spawner->clerkCharacter.get() : nullptr;
    state["clerk"] = clerk ? Clerk(engine, *clerk) : Json(nullptr);
    std::vector<const MachineBase*> found;
    const engine::Scene& scene = game->gameObject().scene();
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
        CollectStations(scene.root(i), found);
    }
    Json stations = Json::array();
    for (const MachineBase* station : found) {
        stations.push_back(Station(engine, *station));
    }
    state["stations"] = stations;
    return state.dump();
}

}  // namespace velmora
