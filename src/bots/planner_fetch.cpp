/*
 * Works out which stations the clerk must visit, in order, to get an item, searching the level
 * snapshot backwards from the item through the stations that make it. FetchItem picks a station
 * for the item and FromMaker calls back into FetchItem for that station's input, one depth further
 * each time. In the result, inHand tells whether the last stop hands the item over or only loads a
 * machine. The returned pointers lead into the snapshot's own stations, so they must not outlive
 * it.
 */
#include <algorithm>

#include "bots/planner_parts.hpp"

namespace velmora::planner {

// With no empty slot the item is dropped without a sign, so check Free() before calling.
void Hands::Take(int item) {
    for (int& slot : items) {
        if (slot == 0) {
            slot = item;
            return;
        }
    }
}

// Clears one matching slot only: two of the same item take two calls, and an item not held changes
// nothing.
void Hands::Give(int item) {
    for (int& slot : items) {
        if (slot == item) {
            slot = 0;
            return;
        }
    }
}

namespace {

bool Makes(const Station& station, int item) {
    return std::find(station.makes.begin(), station.makes.end(), item) != station.makes.end();
}

// The pick-up point that hands out what `producer` makes, or null.
const Station* PickUpOf(const LevelSnapshot& level, const Station& producer) {
    for (const Station& s : level.stations) {
        if (s.kind == "TakeAwayMachine" && s.source == producer.name) {
            return &s;
        }
    }
    return nullptr;
}

Fetch Single(const Station& station, bool inHand = true) {
    Fetch fetch;
    fetch.stops.push_back(&station);
    fetch.inHand = inHand;
    return fetch;
}

// The input `maker` needs for `item`, 0 when it needs none.
int InputFor(const Station& maker, int item) {
    if (maker.from.empty()) {
        return 0;
    }
    const auto at = std::find(maker.makes.begin(), maker.makes.end(), item);
    // Products and inputs pair up by position, and the clamp lets surplus products share the last
    // input: with makes {5, 6, 7} and from {1, 2}, item 7 has index 2, cut to 1, so its input is
    // 2.
    const auto index =
        std::min(static_cast<std::size_t>(at - maker.makes.begin()), maker.from.size() - 1);
    return maker.from[index];
}

// How `maker` gives `item`: a machine working by itself (or into a pick-up point) is loaded now
// and emptied on a later round; the others work for the clerk and hand the item over at once.
Fetch FromMaker(const LevelSnapshot& level, const Station& maker, int item, const Hands& hands,
                int depth) {
    const Station* pickUp = PickUpOf(level, maker);
    const bool selfWorking = maker.kind == "AutoCooker";
    if (maker.kind == "WaterMachine" && maker.stock <= 0) {
        return {};  // the dispenser brews by itself: nothing to take yet
    }
    // Tested before the Working checks, so finished portions are collected even while the machine
    // is still busy.
    if ((selfWorking || pickUp) && maker.stock > 0) {
        return Single(pickUp ? *pickUp : maker);
    }
    if (selfWorking && maker.state == "Working") {
        return {};  // cooking: its portions come out by themselves
    }
    if (pickUp && maker.state == "Working") {
        return {};  // the clerk works there already
    }
    const bool delivers = !selfWorking && !pickUp;
    const int input = InputFor(maker, item);
    if (input == 0 || hands.Holds(input)) {
        return Single(maker, delivers);
    }
    Fetch chain = FetchItem(level, input, hands, depth + 1);
    // An input that is merely being loaded will not be in hand on reaching this maker, so the
    // whole chain is given up.
    if (chain.empty() || !chain.inHand) {
        return {};
    }
    // The maker goes after its input's stops: if A makes what B needs, the stops are A, then B.
    chain.stops.push_back(&maker);
    chain.inHand = delivers;
    return chain;
}

}  // namespace

const Station* Dispenser(const LevelSnapshot& level, int item) {
    for (const Station& s : level.stations) {
        if (s.kind == "CleanRoom" && s.unlocked && s.cleanItemId == item) {
            return &s;
        }
    }
    return nullptr;
}

Fetch FetchItem(const LevelSnapshot& level, int item, const Hands& hands, int depth) {
    if (depth > 4 || hands.Free() == 0) {
        return {};  // a loop in the products' chain, or nothing to carry it with
    }
    for (const Station& s : level.stations) {
        if (!s.unlocked || s.kind == "RestRoom" || s.kind == "FlowerPotRoom" || !Makes(s, item)) {
            continue;
        }
        if (s.kind == "FlowerPotSpawn") {
            // A stand gives only the flower it holds now, whatever it can make; otherwise the
            // search moves on to other stations.
            if (s.heldItem == item) {
                return Single(s);
            }
            continue;
        }
        Fetch fetch = FromMaker(level, s, item, hands, depth);
        // The first station in snapshot order with a workable plan wins; plans are not compared
        // for length.
        if (!fetch.empty()) {
            return fetch;
        }
    }
    if (const Station* dispenser = Dispenser(level, item)) {
        return Single(*dispenser);
    }
    return {};
}

const Station* StationOfKind(const LevelSnapshot& level, const char* kind) {
    for (const Station& s : level.stations) {
        if (s.kind == kind && s.unlocked) {
            return &s;
        }
    }
    return nullptr;
}

const Station* RefillPointOf(const LevelSnapshot& level, const Station& station) {
    for (const Station& s : level.stations) {
        if (s.kind == "SouvenirRefillMachine" && s.source == station.name) {
            return &s;
        }
    }
    return nullptr;
}

const Station* PotOfRoom(const LevelSnapshot& level, const std::string& room) {
    for (const Station& s : level.stations) {
        if (s.kind == "FlowerPotRoom" && s.unlocked && s.source == room) {
            return &s;
        }
    }
    return nullptr;
}

const Station* EmptyStand(const LevelSnapshot& level, const std::vector<const Station*>& taken) {
    for (const Station& s : level.stations) {
        // Stands are compared by address, so `taken` must point into this same snapshot.
        if (s.kind == "FlowerPotSpawn" && s.unlocked && s.heldItem == 0 &&
            std::find(taken.begin(), taken.end(), &s) == taken.end()) {
            return &s;
        }
    }
    return nullptr;
}

std::vector<const Station*> LoadAhead(const LevelSnapshot& level, const Hands& hands,
                                      const std::vector<std::string>& recent) {
    for (const Station& s : level.stations) {
        // Only machines that keep their product until it is collected qualify; a manual one
        // without a pick-up point would put an unordered item in the clerk's hand.
        const bool ahead =
            s.kind == "AutoCooker" || (s.kind == "WaterManualMachine" && PickUpOf(level, s));
        if (!ahead || !s.unlocked || s.state == "Working" || s.stock > 0 || s.makes.empty() ||
            std::find(recent.begin(), recent.end(), s.name) != recent.end()) {
            continue;
        }
        // Calls FromMaker directly, so a held input can be loaded even with both hands full.
        const Fetch fetch = FromMaker(level, s, s.makes.front(), hands, 0);
        if (!fetch.empty()) {
            return fetch.stops;
        }
    }
    return {};
}

}  // namespace velmora::planner
