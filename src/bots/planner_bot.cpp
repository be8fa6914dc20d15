#include "bots/planner_bot.hpp"

#include <algorithm>

namespace velmora {

namespace {

using Station = LevelSnapshot::Station;

// The most taps one decision gives: the clerk's queue takes a few jobs ahead, and a plan made too
// far ahead goes stale as guests come and go.
constexpr std::size_t kMaxPlanTaps = 4;
// Jobs already queued beyond which the reception waits for the next look.
constexpr std::size_t kMaxQueuedTasks = 2;

BotTap TapStation(const Station& station) {
    return {station.screen, station.name};
}

// The line's first waiter when it waits in `state` with patience left, or null.
const LevelSnapshot::Guest* Head(const LevelSnapshot& level, const char* line, const char* state) {
    const LevelSnapshot::Line* l = level.FindLine(line);
    if (!l || l->waiting.empty() || !l->screen) {
        return nullptr;
    }
    const LevelSnapshot::Guest* guest = level.FindGuest(l->waiting.front());
    return guest && guest->state == state && !guest->timedOut ? guest : nullptr;
}

const Station* RoomWithId(const LevelSnapshot& level, int id) {
    for (const Station& s : level.stations) {
        if (s.kind == "RestRoom" && s.id == id) {
            return &s;
        }
    }
    return nullptr;
}

// The station that hands out the kit for cleaning a room.
const Station* CleaningStation(const LevelSnapshot& level, int cleanItem) {
    for (const Station& s : level.stations) {
        if (s.kind != "RestRoom" && s.unlocked && s.cleanItemId == cleanItem) {
            return &s;
        }
    }
    return nullptr;
}

// How close the guest of a room is to losing patience: its clock's phase plus the part of that
// phase gone (0 fresh .. 3 out of patience); 0 when no guest of that room waits.
float Urgency(const LevelSnapshot& level, const Station& room) {
    float urgency = 0;
    for (const auto& guest : level.guests) {
        if (guest.roomId == room.id && guest.patience && guest.state == "Ordering") {
            urgency = std::max(
                urgency, static_cast<float>(guest.patience->phase) + guest.patience->fraction);
        }
    }
    return urgency;
}

// The items in hand, as a plan uses them up.
struct Hands {
    int items[2]{};
    bool Holds(int item) const { return item > 0 && (items[0] == item || items[1] == item); }
    int Free() const { return (items[0] == 0 ? 1 : 0) + (items[1] == 0 ? 1 : 0); }
    void Take(int item) {
        for (int& slot : items) {
            if (slot == 0) {
                slot = item;
                return;
            }
        }
    }
    void Give(int item) {
        for (int& slot : items) {
            if (slot == item) {
                slot = 0;
                return;
            }
        }
    }
};

// A machine ready to hand `station`'s product over at once: dispensers that brew by themselves
// need a cup on them; every other station works for the clerk.
bool ReadyToServe(const Station& station) {
    return station.kind != "WaterMachine" || station.stock > 0;
}

// The stations the clerk visits, in order, to come by `item` with the hands it has: the maker of
// each missing input first. Empty when no open station makes it, or one that must make it is
// not ready.
std::vector<const Station*> FetchChain(const LevelSnapshot& level, int item, const Hands& hands,
                                       int depth = 0) {
    if (depth > 4) {
        return {};  // a loop in the products' chain
    }
    for (const Station& maker : level.stations) {
        if (!maker.unlocked || maker.kind == "RestRoom") {
            continue;
        }
        const auto at = std::find(maker.makes.begin(), maker.makes.end(), item);
        if (at == maker.makes.end() || !ReadyToServe(maker)) {
            continue;
        }
        if (maker.from.empty()) {
            return {&maker};
        }
        const auto index =
            std::min(static_cast<std::size_t>(at - maker.makes.begin()), maker.from.size() - 1);
        const int input = maker.from[index];
        if (hands.Holds(input)) {
            return {&maker};
        }
        std::vector<const Station*> chain = FetchChain(level, input, hands, depth + 1);
        if (!chain.empty()) {
            chain.push_back(&maker);
            return chain;
        }
    }
    return {};
}

}  // namespace

std::vector<BotTap> PlannerBot::Decide(const LevelSnapshot& level, engine::Random&) {
    if (level.phase != "Playing" || !level.clerk) {
        return {};
    }
    const LevelSnapshot::Clerk& clerk = *level.clerk;
    std::vector<BotTap> taps;
    // The reception first: a guest served at the desk frees a place in the line, and the clerk
    // takes these jobs in turn after whatever it is doing.
    if (clerk.tasks.size() <= kMaxQueuedTasks) {
        if (Head(level, "CheckOutLine", "PreCheckOut")) {
            const LevelSnapshot::Line* line = level.FindLine("CheckOutLine");
            taps.push_back({*line->screen, line->name});
        }
        if (const LevelSnapshot::Guest* guest = Head(level, "CheckInLine", "PreCheckIn")) {
            const Station* asked = RoomWithId(level, guest->roomId);
            if (asked && asked->state == "Idle") {
                const LevelSnapshot::Line* line = level.FindLine("CheckInLine");
                taps.push_back({*line->screen, line->name});
                taps.push_back(TapStation(*asked));
            }
        }
    }
    if (!clerk.tasks.empty()) {
        return taps;  // the rooms' jobs are planned once the queued ones are under way
    }

    // The rooms' needs, the most impatient guest first.
    struct Need {
        const Station* room;
        int item;
        float urgency;
    };
    std::vector<Need> orders;
    std::vector<const Station*> dirty;
    for (const Station& s : level.stations) {
        if (s.kind != "RestRoom") {
            continue;
        }
        const int order = s.order.value_or(-1);
        if (s.state == "Occupied" && order > 0) {
            orders.push_back({&s, order, Urgency(level, s)});
        } else if (s.state == "Dirt" && s.work <= 0) {
            dirty.push_back(&s);  // a room whose cleaning runs needs no second kit
        }
    }
    std::stable_sort(orders.begin(), orders.end(),
                     [](const Need& a, const Need& b) { return a.urgency > b.urgency; });

    Hands hands;
    hands.items[0] = clerk.hands[0];
    hands.items[1] = clerk.hands[1];
    std::vector<const Station*> plan;
    std::vector<const Station*> deliveries;
    // What is already in hand goes to whoever ordered it, and cleaning kits to dirty rooms.
    for (const Need& need : orders) {
        if (hands.Holds(need.item)) {
            hands.Give(need.item);
            deliveries.push_back(need.room);
        }
    }
    for (const Station* room : dirty) {
        if (hands.Holds(room->cleanItemId)) {
            hands.Give(room->cleanItemId);
            deliveries.push_back(room);
        }
    }
    // Then fetch for the most urgent orders not yet in hand, one hand each, and deliver after.
    Hands fetching = hands;
    for (const Need& need : orders) {
        if (fetching.Free() == 0 ||
            std::find(deliveries.begin(), deliveries.end(), need.room) != deliveries.end()) {
            continue;
        }
        const std::vector<const Station*> chain = FetchChain(level, need.item, fetching);
        if (chain.empty()) {
            continue;
        }
        plan.insert(plan.end(), chain.begin(), chain.end());
        fetching.Take(need.item);
        deliveries.push_back(need.room);
        break;  // one fetch a decision: the next look sees where the clerk stands
    }
    if (plan.empty() && fetching.Free() > 0) {
        for (const Station* room : dirty) {
            if (std::find(deliveries.begin(), deliveries.end(), room) != deliveries.end()) {
                continue;
            }
            if (const Station* kit = CleaningStation(level, room->cleanItemId)) {
                plan.push_back(kit);
                deliveries.push_back(room);
                break;
            }
        }
    }
    plan.insert(plan.end(), deliveries.begin(), deliveries.end());
    for (const Station* station : plan) {
        if (taps.size() >= kMaxPlanTaps) {
            break;
        }
        taps.push_back(TapStation(*station));
    }
    return taps;
}

}  // namespace velmora
