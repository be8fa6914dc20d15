#include <algorithm>

#include "bots/planner_parts.hpp"

namespace velmora::planner {

namespace {

bool Recent(const std::vector<std::string>& recent, const Station& station) {
    return std::find(recent.begin(), recent.end(), station.name) != recent.end();
}

// The visits that restock `station` from its refill point: the refill item fetched from its
// dispenser when not in hand, then the refill point. Empty when that cannot be done now.
std::vector<const Station*> Restock(const LevelSnapshot& level, const Station& station,
                                    Hands& hands) {
    const Station* point = RefillPointOf(level, station);
    if (!point || point->refillItemId == 0) {
        return {};
    }
    if (hands.Holds(point->refillItemId)) {
        hands.Give(point->refillItemId);
        return {point};
    }
    const Station* dispenser = Dispenser(level, point->refillItemId);
    if (!dispenser || hands.Free() == 0) {
        return {};
    }
    return {dispenser, point};
}

// A stocked station (the fire with its logs, the stall with its souvenirs) serving whoever waits:
// restocked first when empty.
std::vector<const Station*> ServeStocked(const LevelSnapshot& level, const Station& station,
                                         Hands& hands) {
    if (station.stock > 0) {
        return {&station};
    }
    std::vector<const Station*> plan = Restock(level, station, hands);
    if (!plan.empty()) {
        plan.push_back(&station);
    }
    return plan;
}

}  // namespace

std::vector<const Station*> ServeGuestStations(const LevelSnapshot& level, Hands& hands,
                                               const std::vector<std::string>& recent) {
    std::vector<const Station*> plan;
    for (const Station& s : level.stations) {
        if (!s.unlocked || Recent(recent, s) || s.state == "Working") {
            continue;
        }
        std::vector<const Station*> visits;
        if (s.kind == "WelcomeGate") {
            // Opened as soon as guests head for it: it stays open a while and lets every guest
            // reaching it pass at once.
            if (s.state == "Closed" && s.assigned > 0) {
                visits = {&s};
            }
        } else if (s.kind == "Fireplace") {
            // A fire that is out warms nobody; guests walking up to it count too.
            if (s.assigned > 0 || s.queued > 0) {
                visits = ServeStocked(level, s, hands);
            }
        } else if (s.kind == "SouvenirStall") {
            if (s.queued > 0) {
                visits = ServeStocked(level, s, hands);
            }
        } else if (s.kind == "FlowerGarden") {
            if (s.headAtPlace) {
                visits = {&s};
            }
        } else if (s.kind == "TaxiMachine" || s.kind == "FloatStorage") {
            if (s.queued > 0) {
                visits = {&s};
            }
        }
        plan.insert(plan.end(), visits.begin(), visits.end());
    }
    return plan;
}

std::vector<const Station*> RestockAhead(const LevelSnapshot& level, Hands& hands,
                                         const std::vector<std::string>& recent) {
    for (const Station& s : level.stations) {
        if (!s.unlocked || Recent(recent, s) || s.stock > 0 ||
            (s.kind != "Fireplace" && s.kind != "SouvenirStall")) {
            continue;
        }
        if (const Station* point = RefillPointOf(level, s); !point || Recent(recent, *point)) {
            continue;
        }
        std::vector<const Station*> plan = Restock(level, s, hands);
        if (!plan.empty()) {
            return plan;
        }
    }
    return {};
}

}  // namespace velmora::planner
