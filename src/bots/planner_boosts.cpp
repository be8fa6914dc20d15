#include <algorithm>
#include <limits>

#include "bots/planner_parts.hpp"
#include "data/boost_type.hpp"

namespace velmora::planner {

namespace {

using Guest = LevelSnapshot::Guest;
using Patience = LevelSnapshot::Patience;
using BoostButton = LevelSnapshot::BoostButton;

// The level conditions a running-out clock breaks: a guest lost from a reception line, and an
// order (or a guest waiting anywhere else) not served in time.
constexpr int kNoGuestLost = 0;
constexpr int kNoServeMissed = 2;
constexpr int kLastPhase = 2;
// The objectives that count guests' likes and happy guests.
constexpr int kLikesObjective = 1;
constexpr int kHappyObjective = 2;
// A phase at least this long never runs out (the first levels' guests wait for ever).
constexpr float kEndlessSeconds = 1e30f;

// Seconds of patience left on a clock; infinite when one of its phases never runs out.
float SecondsLeft(const Patience& p) {
    float total = 0;
    for (const float phase : p.waitTimes) {
        if (phase >= kEndlessSeconds) {
            return std::numeric_limits<float>::infinity();
        }
        total += phase;
    }
    return total - p.elapsed;
}

// A running patience clock: a waiting guest's or a room order's.
struct Clock {
    float left = 0;  // seconds of patience left
    int phase = 0;
    bool inLine = false;  // a guest in a reception line
    const Guest* guest = nullptr;
    const Station* room = nullptr;
};

bool InLine(const Guest& guest) {
    return guest.state == "Start" || guest.state == "PreCheckIn" || guest.state == "PreCheckOut";
}

std::vector<Clock> Clocks(const LevelSnapshot& level) {
    std::vector<Clock> clocks;
    for (const Guest& guest : level.guests) {
        if (guest.patience && !guest.timedOut) {
            clocks.push_back(
                {SecondsLeft(*guest.patience), guest.patience->phase, InLine(guest), &guest});
        }
    }
    for (const Station& s : level.stations) {
        if (s.kind == "RestRoom" && s.state == "Occupied" && s.order.value_or(-1) > 0 &&
            s.patience) {
            clocks.push_back({SecondsLeft(*s.patience), s.patience->phase, false, nullptr, &s});
        }
    }
    return clocks;
}

bool Has(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Whether running out on `clock` costs something: the level, when its conditions forbid that
// loss; else the objective, while it is still to reach (the guest's coins, like and happiness).
bool AtStake(const LevelSnapshot& level, const Clock& clock) {
    return Has(level.conditions, clock.inLine ? kNoGuestLost : kNoServeMissed) ||
           level.objectiveGain < level.objective;
}

bool WorkingOn(const Station& station, int item) {
    return station.kind != "RestRoom" && station.unlocked && station.state == "Working" &&
           std::find(station.makes.begin(), station.makes.end(), item) != station.makes.end();
}

// The guest whose wait `clock` is: the waiting guest, or the guest staying in the ordering room.
const Guest* GuestOf(const LevelSnapshot& level, const Clock& clock) {
    if (clock.guest || !clock.room) {
        return clock.guest;
    }
    for (const Guest& guest : level.guests) {
        if (guest.roomId == clock.room->id &&
            (guest.state == "PreOrder" || guest.state == "Ordering" ||
             guest.state == "AfterOrder")) {
            return &guest;
        }
    }
    return nullptr;
}

// Whether a like the level counts rides on `clock`: a wait that ends past its first phase costs
// the guest's like, and with it the guest's happiness. On a level counting likes every such
// wait counts; on one counting happy guests, only those still happy.
bool LikeAtStake(const LevelSnapshot& level, const Clock& clock) {
    if (level.objectiveGain >= level.objective) {
        return false;
    }
    if (level.objectiveId == kLikesObjective) {
        return true;
    }
    const Guest* guest = GuestOf(level, clock);
    return level.objectiveId == kHappyObjective && guest && guest->isHappy;
}

// Whether work still to be done keeps `clock`'s guest waiting: the room a guest in the check-in
// line asked for is dirty, or the item a room ordered is still being made.
bool WaitsOnWork(const LevelSnapshot& level, const Clock& clock) {
    if (clock.guest && clock.guest->state == "PreCheckIn") {
        return std::any_of(level.stations.begin(), level.stations.end(), [&](const Station& s) {
            return s.kind == "RestRoom" && s.id == clock.guest->roomId && s.state == "Dirt";
        });
    }
    if (clock.room) {
        const int item = clock.room->order.value_or(-1);
        return std::any_of(level.stations.begin(), level.stations.end(),
                           [&](const Station& s) { return WorkingOn(s, item); });
    }
    return false;
}

// Dirty rooms and stations mid-work.
int AtWork(const LevelSnapshot& level) {
    return static_cast<int>(
        std::count_if(level.stations.begin(), level.stations.end(), [](const Station& s) {
            return (s.kind == "RestRoom" && s.state == "Dirt") ||
                   (s.kind != "RestRoom" && s.unlocked && s.state == "Working");
        }));
}

// The button of `type` when a tap on it now uses a boost: shown, with stock (a tap with none
// opens the shop and stops play), and its kind not used within the window.
const BoostButton* Usable(const LevelSnapshot& level, BoostType type,
                          const std::optional<double>& usedAt) {
    const bool windowOver =
        !usedAt || *usedAt < level.remainTime || *usedAt - level.remainTime >= kBoostWindowSeconds;
    if (!windowOver) {
        return nullptr;
    }
    for (const BoostButton& button : level.boosts) {
        if (button.type == static_cast<int>(type) && button.shown && button.stock > 0) {
            return &button;
        }
    }
    return nullptr;
}

}  // namespace

const BoostButton* BoostWorthUsing(const LevelSnapshot& level, const BoostUses& uses) {
    const BoostButton* candy = Usable(level, BoostType::Candy, uses.candyAt);
    const BoostButton* hat = Usable(level, BoostType::Magic, uses.magicAt);
    if (!candy && !hat) {
        return nullptr;
    }
    int inRed = 0;
    int waiting = 0;
    int likesAtStake = 0;
    bool aboutToBeLost = false;
    bool workSaves = false;
    for (const Clock& clock : Clocks(level)) {
        if (clock.phase >= 1 && LikeAtStake(level, clock)) {
            ++likesAtStake;
        }
        if (!AtStake(level, clock)) {
            continue;
        }
        waiting += clock.phase >= 1 ? 1 : 0;
        if (clock.phase >= kLastPhase) {
            ++inRed;
            workSaves = workSaves || (clock.left <= kMagicLeadSeconds && WaitsOnWork(level, clock));
        }
        aboutToBeLost = aboutToBeLost || clock.left <= kCandyLastSeconds;
    }
    // The hat first where it saves a guest: the clerk then serves in time, and the candy is kept
    // for when that fails.
    if (hat && workSaves) {
        return hat;
    }
    if (candy &&
        (aboutToBeLost || inRed >= kSeveralInRed ||
         likesAtStake >= (level.objectiveId == kHappyObjective ? kHappyAtStake : kSeveralLikes))) {
        return candy;
    }
    if (hat && waiting >= 2 && AtWork(level) >= kSeveralAtWork) {
        return hat;
    }
    return nullptr;
}

}  // namespace velmora::planner
