#include "bots/planner_bot.hpp"

#include <algorithm>

namespace velmora {

namespace {

using Station = LevelSnapshot::Station;

bool Holds(const LevelSnapshot::Clerk& clerk, int item) {
    return item > 0 && (clerk.hands[0] == item || clerk.hands[1] == item);
}

bool HasFreeHand(const LevelSnapshot::Clerk& clerk) {
    return clerk.hands[0] == 0 || clerk.hands[1] == 0;
}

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

}  // namespace

const Station* PlannerBot::NextStationFor(const LevelSnapshot& level, int item, int depth) {
    if (depth > 4) {
        return nullptr;  // a loop in the products' chain
    }
    for (const Station& maker : level.stations) {
        if (!maker.unlocked) {
            continue;
        }
        const auto at = std::find(maker.makes.begin(), maker.makes.end(), item);
        if (at == maker.makes.end()) {
            continue;
        }
        if (maker.from.empty()) {
            return &maker;
        }
        const auto index =
            std::min(static_cast<std::size_t>(at - maker.makes.begin()), maker.from.size() - 1);
        const int input = maker.from[index];
        return Holds(*level.clerk, input) ? &maker : NextStationFor(level, input, depth + 1);
    }
    return nullptr;
}

std::vector<BotTap> PlannerBot::Decide(const LevelSnapshot& level, engine::Random&) {
    if (level.phase != "Playing" || !level.clerk) {
        return {};
    }
    const LevelSnapshot::Clerk& clerk = *level.clerk;
    std::vector<BotTap> taps;
    // The reception first: a guest served at the desk frees a place in the line, and the clerk
    // takes these jobs in turn after whatever it is doing.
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
    if (!clerk.tasks.empty()) {
        return taps;  // the rooms' jobs wait until the queued ones are under way
    }
    std::vector<const Station*> rooms;
    for (const Station& s : level.stations) {
        if (s.kind == "RestRoom") {
            rooms.push_back(&s);
        }
    }
    // Hand over what a room waits for.
    for (const Station* room : rooms) {
        const int order = room->order.value_or(-1);
        if ((room->state == "Occupied" && order > 0 && Holds(clerk, order)) ||
            (room->state == "Dirt" && Holds(clerk, room->cleanItemId))) {
            taps.push_back(TapStation(*room));
            return taps;
        }
    }
    if (!HasFreeHand(clerk)) {
        return taps;
    }
    for (const Station* room : rooms) {
        const int order = room->order.value_or(-1);
        if (room->state == "Occupied" && order > 0 && !Holds(clerk, order)) {
            if (const Station* station = NextStationFor(level, order)) {
                taps.push_back(TapStation(*station));
                return taps;
            }
        }
    }
    for (const Station* room : rooms) {
        if (room->state == "Dirt" && !Holds(clerk, room->cleanItemId)) {
            if (const Station* kit = CleaningStation(level, room->cleanItemId)) {
                taps.push_back(TapStation(*kit));
                return taps;
            }
        }
    }
    return taps;
}

}  // namespace velmora
