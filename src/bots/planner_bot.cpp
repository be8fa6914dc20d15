#include "bots/planner_bot.hpp"

#include <algorithm>
#include <optional>

#include "bots/planner_parts.hpp"
#include "data/boost_type.hpp"

namespace velmora {

namespace {

using planner::Fetch;
using planner::Hands;
using Station = LevelSnapshot::Station;

// The most taps one decision gives: the clerk's queue takes a few jobs ahead, and a plan made too
// far ahead goes stale as guests come and go.
constexpr std::size_t kMaxPlanTaps = 6;
// Jobs already queued beyond which the reception waits for the next look.
constexpr std::size_t kMaxQueuedTasks = 2;
// Orders fetched for in one round: one a hand.
constexpr int kMaxFetches = 2;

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

// A free room for a guest whose asked room is taken, when giving it another one pays: never when
// the level counts guests served (only the asked room counts one), and only when the asked room
// is not about to be free (a guest still stays in it, or the guest's patience is running low);
// rooms other guests in the line asked for are kept for them.
const Station* OtherFreeRoom(const LevelSnapshot& level, const LevelSnapshot::Guest& guest,
                             const Station& asked) {
    constexpr int kServedObjective = 3;
    if (level.objectiveId == kServedObjective) {
        return nullptr;
    }
    const bool longWait =
        asked.state == "Occupied" || (guest.patience && guest.patience->phase >= 1);
    if (!longWait) {
        return nullptr;
    }
    for (const Station& s : level.stations) {
        if (s.kind != "RestRoom" || s.state != "Idle") {
            continue;
        }
        const bool askedByOther = std::any_of(
            level.guests.begin(), level.guests.end(), [&](const LevelSnapshot::Guest& g) {
                return g.name != guest.name && g.state == "PreCheckIn" && g.roomId == s.id;
            });
        if (!askedByOther) {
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

// How close a room's order is to running out of patience: its clock's phase plus the part of
// that phase gone (0 fresh .. 3 out of patience); 0 when no clock shows.
float Urgency(const Station& room) {
    return room.patience ? static_cast<float>(room.patience->phase) + room.patience->fraction
                         : 0.0f;
}

bool Contains(const std::vector<const Station*>& stations, const Station* station) {
    return std::find(stations.begin(), stations.end(), station) != stations.end();
}

// A room's order and the visits that serve it.
struct Need {
    const Station* room;
    int item;
    float urgency;
};

// The round being planned: the visits in order, and the hands as they will be.
struct Round {
    Hands hands;
    // Stations the clerk is still on its way to from an earlier round: not planned again.
    std::vector<std::string> recent;
    bool Sent(const Station* station) const {
        return std::find(recent.begin(), recent.end(), station->name) != recent.end();
    }
    std::vector<const Station*> visits;
    std::vector<const Station*> served;  // rooms this round delivers to
    std::vector<const Station*> stands;  // stands this round puts a flower on
};

// The fresh flower a room ordered goes to the room's pot: a wilted flower in it is taken out first
// (a hand for it) and put on an empty stand afterwards. Returns the visits after the flower is in
// hand, or nothing when the pot cannot take it now.
std::optional<std::vector<const Station*>> FlowerDelivery(const LevelSnapshot& level,
                                                          const Need& need, Round& round,
                                                          const Station* emptied) {
    const Station* pot = planner::PotOfRoom(level, need.room->name);
    if (!pot || pot->heldItem == 0) {
        return std::vector<const Station*>{need.room};
    }
    if (pot->heldItem == need.item || round.hands.Free() == 0) {
        return std::nullopt;  // a fresh flower serves the order by itself; no hand for the old
    }
    const Station* stand = emptied ? emptied : planner::EmptyStand(level, round.stands);
    if (!stand) {
        return std::nullopt;
    }
    round.stands.push_back(stand);
    return std::vector<const Station*>{pot, need.room, stand};
}

bool IsFlower(const LevelSnapshot& level, int item) {
    for (const Station& s : level.stations) {
        if (s.kind == "FlowerPotSpawn" &&
            (std::find(s.makes.begin(), s.makes.end(), item) != s.makes.end() ||
             s.rottenItemId == item)) {
            return true;
        }
    }
    return false;
}

// Delivers what is in hand to the rooms that ordered it, and cleaning kits to dirty rooms.
void DeliverHeld(const LevelSnapshot& level, const std::vector<Need>& orders,
                 const std::vector<const Station*>& dirty, Round& round) {
    for (const Need& need : orders) {
        if (!round.hands.Holds(need.item) || round.Sent(need.room)) {
            continue;
        }
        if (IsFlower(level, need.item)) {
            if (auto visits = FlowerDelivery(level, need, round, nullptr)) {
                round.hands.Give(need.item);
                round.visits.insert(round.visits.end(), visits->begin(), visits->end());
                round.served.push_back(need.room);
            }
            continue;
        }
        round.hands.Give(need.item);
        round.visits.push_back(need.room);
        round.served.push_back(need.room);
    }
    for (const Station* room : dirty) {
        if (round.hands.Holds(room->cleanItemId) && !round.Sent(room)) {
            round.hands.Give(room->cleanItemId);
            round.visits.push_back(room);
            round.served.push_back(room);
        }
    }
}

// Fetches for the most urgent orders not yet in hand, one a hand (both hands filled first, then
// both delivered), and delivers them in the same round; a machine that works by itself is loaded
// now and emptied on a later round.
void FetchForOrders(const LevelSnapshot& level, const std::vector<Need>& orders, Round& round,
                    int maxFetches) {
    std::vector<const Station*> deliveries;
    int fetches = 0;
    for (const Need& need : orders) {
        if (fetches >= maxFetches || round.hands.Free() == 0 || Contains(round.served, need.room)) {
            continue;
        }
        Hands carrying = round.hands;
        const Fetch fetch = planner::FetchItem(level, need.item, carrying);
        if (fetch.empty() ||
            std::any_of(fetch.stops.begin(), fetch.stops.end(), [&](const Station* s) {
                return Contains(round.visits, s) || round.Sent(s);
            })) {
            continue;  // nothing gives it now, or a stop of this round already used
        }
        if (!fetch.inHand) {
            round.visits.insert(round.visits.end(), fetch.stops.begin(), fetch.stops.end());
            round.served.push_back(need.room);
            ++fetches;
            continue;
        }
        const bool flower = IsFlower(level, need.item);
        if (flower && fetches > 0) {
            continue;  // a flower may need the other hand for the pot's wilted one
        }
        Round after = round;
        after.hands.Take(need.item);
        std::vector<const Station*> delivery{need.room};
        if (flower) {
            const Station* emptied =
                fetch.stops.back()->kind == "FlowerPotSpawn" ? fetch.stops.back() : nullptr;
            auto visits = FlowerDelivery(level, need, after, emptied);
            if (!visits) {
                continue;
            }
            delivery = *visits;
        }
        round = after;
        round.visits.insert(round.visits.end(), fetch.stops.begin(), fetch.stops.end());
        deliveries.insert(deliveries.end(), delivery.begin(), delivery.end());
        round.served.push_back(need.room);
        ++fetches;
        if (flower) {
            break;
        }
    }
    round.visits.insert(round.visits.end(), deliveries.begin(), deliveries.end());
}

// How close the guests in the check-in line who asked for `room` are to losing patience (as
// Urgency), -1 when none asked for it.
float CheckInUrgency(const LevelSnapshot& level, const Station& room) {
    float urgency = -1;
    for (const auto& guest : level.guests) {
        if (guest.roomId == room.id && guest.state == "PreCheckIn" && !guest.timedOut) {
            const float waited = guest.patience ? static_cast<float>(guest.patience->phase) +
                                                      guest.patience->fraction
                                                : 0.0f;
            urgency = std::max(urgency, waited);
        }
    }
    return urgency;
}

// Fetches the cleaning kit for the first dirty room not yet served, with a free hand.
void PlanCleaning(const LevelSnapshot& level, const std::vector<const Station*>& dirty,
                  Round& round) {
    if (round.hands.Free() == 0) {
        return;
    }
    for (const Station* room : dirty) {
        if (Contains(round.served, room) || round.Sent(room)) {
            continue;
        }
        if (const Station* kit = CleaningStation(level, room->cleanItemId);
            kit && !round.Sent(kit) && !Contains(round.visits, kit)) {
            round.visits.push_back(kit);
            round.visits.push_back(room);
            round.served.push_back(room);
            round.hands.Take(room->cleanItemId);
            round.hands.Give(room->cleanItemId);
            return;
        }
    }
}

// Whether some room, dirty room, or stocked station wants `item` now.
bool Wanted(const LevelSnapshot& level, int item) {
    for (const Station& s : level.stations) {
        if ((s.kind == "RestRoom" && ((s.state == "Occupied" && s.order.value_or(-1) == item) ||
                                      (s.state == "Dirt" && s.cleanItemId == item))) ||
            (s.kind == "SouvenirRefillMachine" && s.refillItemId == item)) {
            return true;
        }
        if (std::find(s.from.begin(), s.from.end(), item) != s.from.end()) {
            return true;  // an input of some machine
        }
    }
    return false;
}

// What in hand nobody wants: flowers go back on an empty stand, anything else is thrown away
// when both hands are full of it (the clerk would stand stuck otherwise).
std::vector<BotTap> ClearHands(const LevelSnapshot& level, const Round& round) {
    const LevelSnapshot::Clerk& clerk = *level.clerk;
    std::vector<BotTap> taps;
    bool allUnwanted = true;
    for (int slot = 0; slot < 2; ++slot) {
        const int item = round.hands.items[slot];
        if (item == 0) {
            allUnwanted = false;
            continue;
        }
        if (Wanted(level, item)) {
            allUnwanted = false;
            continue;
        }
        if (IsFlower(level, item)) {
            if (const Station* stand = planner::EmptyStand(level, round.stands)) {
                return {TapStation(*stand)};
            }
        }
    }
    if (allUnwanted && clerk.handSlots.size() == 2 && !IsFlower(level, round.hands.items[0])) {
        taps.push_back({clerk.handSlots[0].screen, clerk.handSlots[0].name});
    }
    return taps;
}

}  // namespace

std::vector<BotTap> PlannerBot::Decide(const LevelSnapshot& level, engine::Random&) {
    if (level.phase != "Playing" || !level.clerk) {
        return {};
    }
    const LevelSnapshot::Clerk& clerk = *level.clerk;
    const bool clerkFree = clerk.tasks.empty() && clerk.activeTaskDone;
    std::erase_if(sent_, [&](const Sent& s) {
        return clerkFree || s.remainTime - level.remainTime > kSentSeconds;
    });
    std::vector<std::string> recent;
    for (const Sent& s : sent_) {
        recent.push_back(s.station);
    }
    Round round;
    round.recent = recent;
    round.hands.items[0] = clerk.hands[0];
    round.hands.items[1] = clerk.hands[1];
    std::vector<BotTap> taps;
    auto send = [&](const Station& station) {
        taps.push_back(TapStation(station));
        sent_.push_back({station.name, level.remainTime});
    };
    // A boost that pays off now goes first: it saves the guest at once, the clerk's jobs after.
    if (const LevelSnapshot::BoostButton* boost = planner::BoostWorthUsing(level, boostUses_)) {
        taps.push_back({boost->screen, boost->name});
        (boost->type == static_cast<int>(BoostType::Candy) ? boostUses_.candyAt
                                                           : boostUses_.magicAt) = level.remainTime;
    }
    // The hotel's own stations and the reception first: the guests wait on their way, and the
    // clerk takes these jobs in turn after whatever it is doing.
    if (clerk.tasks.size() <= kMaxQueuedTasks) {
        for (const Station* station : planner::ServeGuestStations(level, round.hands, recent)) {
            send(*station);
        }
        // A room's order in its red phase goes before a guest at the desk still in its green.
        const bool roomInRed =
            std::any_of(level.stations.begin(), level.stations.end(), [](const Station& s) {
                return s.kind == "RestRoom" && s.patience && s.patience->phase >= 2;
            });
        const auto deskCanWait = [&](const LevelSnapshot::Guest* guest) {
            return roomInRed && guest->patience && guest->patience->phase == 0;
        };
        if (const LevelSnapshot::Guest* guest = Head(level, "CheckOutLine", "PreCheckOut");
            guest && !deskCanWait(guest)) {
            const LevelSnapshot::Line* line = level.FindLine("CheckOutLine");
            taps.push_back({*line->screen, line->name});
        }
        if (const LevelSnapshot::Guest* guest = Head(level, "CheckInLine", "PreCheckIn");
            guest && !deskCanWait(guest)) {
            const Station* room = RoomWithId(level, guest->roomId);
            if (room && room->state != "Idle") {
                room = OtherFreeRoom(level, *guest, *room);
            }
            if (room) {
                const LevelSnapshot::Line* line = level.FindLine("CheckInLine");
                taps.push_back({*line->screen, line->name});
                taps.push_back(TapStation(*room));
            }
        }
    }
    // The rooms' round is planned once the clerk has done its jobs: planned while it still
    // works, what it is about to carry would be fetched twice.
    if (!clerkFree || taps.size() >= kMaxPlanTaps) {
        return taps;
    }

    // The rooms' needs, the most impatient guest first.
    std::vector<Need> orders;
    std::vector<const Station*> dirty;
    for (const Station& s : level.stations) {
        if (s.kind != "RestRoom") {
            continue;
        }
        const int order = s.order.value_or(-1);
        if (s.state == "Occupied" && order > 0) {
            orders.push_back({&s, order, Urgency(s)});
        } else if (s.state == "Dirt" && s.work <= 0) {
            dirty.push_back(&s);  // a room whose cleaning runs needs no second kit
        }
    }
    std::stable_sort(orders.begin(), orders.end(),
                     [](const Need& a, const Need& b) { return a.urgency > b.urgency; });

    DeliverHeld(level, orders, dirty, round);
    // A dirty room a guest in the check-in line asked for is cleaned before orders less urgent
    // than that guest's wait: the line's patience runs out too.
    std::stable_sort(dirty.begin(), dirty.end(), [&](const Station* a, const Station* b) {
        return CheckInUrgency(level, *a) > CheckInUrgency(level, *b);
    });
    const float topOrder = orders.empty() ? -1.0f : orders.front().urgency;
    const bool cleanFirst = !dirty.empty() && CheckInUrgency(level, *dirty.front()) > topOrder &&
                            CheckInUrgency(level, *dirty.front()) >= 0;
    if (cleanFirst) {
        PlanCleaning(level, dirty, round);
    }
    FetchForOrders(level, orders, round, cleanFirst ? 1 : kMaxFetches);
    if (round.visits.empty()) {
        PlanCleaning(level, dirty, round);
    }
    if (round.visits.empty() && taps.empty()) {
        for (const Station* station : planner::RestockAhead(level, round.hands, recent)) {
            send(*station);
        }
        if (taps.empty()) {
            for (const Station* station : planner::LoadAhead(level, round.hands, recent)) {
                send(*station);
            }
        }
        if (!taps.empty()) {
            return taps;
        }
    }
    if (round.visits.empty() && taps.empty()) {
        return ClearHands(level, round);
    }
    for (const Station* station : round.visits) {
        if (taps.size() >= kMaxPlanTaps) {
            break;
        }
        send(*station);
    }
    return taps;
}

}  // namespace velmora
