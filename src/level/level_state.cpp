/*
 * Turns a snapshot of the running level into the text of one JSON object. LevelStateJson takes the
 * snapshot once and passes its parts to small builders, each returning the JSON for one kind of
 * thing from its argument alone. Json is nlohmann's ordered_json, so keys print in the order the
 * code assigns them, and moving an assignment changes the output. A missing value shows in one of
 * two ways, as a null or as an absent key, so a reader has to allow for both.
 */
#include "level/level_state.hpp"

#include <nlohmann/json.hpp>

#include "level/level_snapshot.hpp"

namespace velmora {

namespace {

using Json = nlohmann::ordered_json;

Json Point(engine::Vec2 p) {
    return Json::array({p.x, p.y});
}

Json Counters(const LevelSnapshot& s) {
    Json c;
    c["coinGain"] = s.coinGain;
    c["servedGain"] = s.servedGain;
    c["likeGain"] = s.likeGain;
    c["happyGain"] = s.happyGain;
    c["guestOut"] = s.guestOut;
    c["throwCount"] = s.throwCount;
    c["noServeCount"] = s.noServeCount;
    c["violatedId"] = s.violatedId;
    c["retryCount"] = s.retryCount;
    c["bonusCustomer"] = s.bonusCustomer;
    c["bonusTime"] = s.bonusTime;
    c["objectiveGain"] = s.objectiveGain;
    c["remainTime"] = s.remainTime;
    c["totalTime"] = s.totalTime;
    c["totalCustomers"] = s.totalCustomers;
    c["totalSpawnedCustomer"] = s.totalSpawnedCustomer;
    c["totalCompletedCustomer"] = s.totalCompletedCustomer;
    return c;
}

Json Level(const LevelSnapshot& s) {
    Json l;
    // With hotel at 0 these keys are absent and the object holds just phase and won.
    if (s.hotel > 0) {
        l["hotel"] = s.hotel;
        l["level"] = s.level;
        l["objectiveId"] = s.objectiveId;
        l["objective"] = s.objective;
        l["conditions"] = s.conditions;
        l["limitTime"] = s.limitTime;
    }
    l["phase"] = s.phase;
    // True or false once the outcome is decided, null before. Both arms are wrapped in Json
    // because the conditional needs one common type.
    l["won"] = s.won ? Json(*s.won) : Json(nullptr);
    return l;
}

Json Patience(const LevelSnapshot::Patience& p) {
    // nlohmann reads a braced list as an object when every element is a pair starting with a
    // string; one bare value here would turn the result into an array.
    return {{"phase", p.phase},
            {"fraction", p.fraction},
            {"elapsed", p.elapsed},
            {"waitTimes", Json::array({p.waitTimes[0], p.waitTimes[1], p.waitTimes[2]})}};
}

Json Guest(const LevelSnapshot::Guest& guest) {
    Json g;
    g["name"] = guest.name;
    g["look"] = guest.look;
    g["state"] = guest.state;
    g["position"] = Point(guest.position);
    g["screen"] = Point(guest.screen);
    // A guest that is not waiting keeps this key with null, whereas Station drops its patience
    // key.
    g["patience"] = guest.patience ? Patience(*guest.patience) : Json(nullptr);
    g["timedOut"] = guest.timedOut;
    g["isHappy"] = guest.isHappy;
    g["isLike"] = guest.isLike;
    g["wants"] = guest.wants;
    g["roomId"] = guest.roomId;
    return g;
}

Json Line(const LevelSnapshot::Line& line) {
    Json l;
    l["name"] = line.name;
    if (line.screen) {
        l["screen"] = Point(*line.screen);
    }
    l["guests"] = line.guests;
    l["waiting"] = line.waiting;
    return l;
}

Json Clerk(const LevelSnapshot::Clerk& clerk) {
    Json c;
    c["position"] = Point(clerk.position);
    // Both hands are printed even when empty, so the index tells the hand: an empty first hand and
    // item 7 in the second give [0,7].
    c["hands"] = Json::array({clerk.hands[0], clerk.hands[1]});
    // Started as an array because a default Json is null: without this, a clerk with no hand slots
    // would print null instead of [].
    Json slots = Json::array();
    for (const auto& slot : clerk.handSlots) {
        slots.push_back({{"name", slot.name}, {"screen", Point(slot.screen)}});
    }
    c["handSlots"] = slots;
    c["activeTask"] = clerk.activeTask ? Json(*clerk.activeTask) : Json(nullptr);
    c["tasks"] = clerk.tasks;
    Json bubbles = Json::array();
    for (const auto& bubble : clerk.bubbles) {
        bubbles.push_back({{"type", bubble.type}, {"item", bubble.item}});
    }
    c["bubbles"] = bubbles;
    c["animation"] = clerk.animation;
    return c;
}

Json Station(const LevelSnapshot::Station& station) {
    Json s;
    s["name"] = station.name;
    s["id"] = station.id;
    s["kind"] = station.kind;
    s["unlocked"] = station.unlocked;
    s["state"] = station.state;
    s["stock"] = station.stock;
    s["capacity"] = station.capacity;
    s["work"] = station.work;
    // An order of -1 is still printed, so a room with nothing on show can be told from a station
    // without the key.
    if (station.order) {
        s["order"] = *station.order;
    }
    s["screen"] = Point(station.screen);
    s["makes"] = station.makes;
    if (!station.from.empty()) {
        s["from"] = station.from;
    }
    // Zero means none for the item ids tested here and below, so their keys are dropped; stock and
    // the queue counts are printed even at 0.
    if (station.cleanItemId != 0) {
        s["cleanItemId"] = station.cleanItemId;
    }
    s["queued"] = station.queued;
    s["assigned"] = station.assigned;
    s["headAtPlace"] = station.headAtPlace;
    if (station.heldItem != 0) {
        s["heldItem"] = station.heldItem;
    }
    if (!station.source.empty()) {
        s["source"] = station.source;
    }
    if (station.refillItemId != 0) {
        s["refillItemId"] = station.refillItemId;
    }
    if (station.rottenItemId != 0) {
        s["rottenItemId"] = station.rottenItemId;
    }
    if (station.patience) {
        s["patience"] = Patience(*station.patience);
    }
    return s;
}

}  // namespace

std::string LevelStateJson(engine::Engine& engine) {
    const std::optional<LevelSnapshot> snapshot = TakeLevelSnapshot(engine);
    // Empty text does not parse as JSON, so a caller has to test for it first.
    if (!snapshot) {
        return "";
    }
    const LevelSnapshot& s = *snapshot;
    Json state;
    state["scene"] = s.scene;
    state["level"] = Level(s);
    state["counters"] = Counters(s);
    Json guests = Json::array();
    for (const auto& guest : s.guests) {
        guests.push_back(Guest(guest));
    }
    state["guests"] = guests;
    Json lines = Json::array();
    for (const auto& line : s.lines) {
        lines.push_back(Line(line));
    }
    state["lines"] = lines;
    state["clerk"] = s.clerk ? Clerk(*s.clerk) : Json(nullptr);
    Json stations = Json::array();
    for (const auto& station : s.stations) {
        stations.push_back(Station(station));
    }
    state["stations"] = stations;
    Json boosts = Json::array();
    for (const auto& b : s.boosts) {
        boosts.push_back({{"name", b.name},
                          {"type", b.type},
                          {"stock", b.stock},
                          {"shown", b.shown},
                          {"screen", Point(b.screen)}});
    }
    state["boosts"] = boosts;
    state["boostsInForce"] = s.boostsInForce;
    return state.dump();
}

}  // namespace velmora
