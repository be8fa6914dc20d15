#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec.hpp"

namespace engine {
class Engine;
}

namespace velmora {

struct LevelLayout;

// The running level as a player sees it: the counters and times, every guest, both reception
// lines, the clerk and every station, each tappable thing with its stable name and the screen
// point a tap at which reaches it. The driver's `state` prints it as JSON; the bots decide from
// it. Nothing here refers back into the scene: a snapshot stays valid after the level goes.
struct LevelSnapshot {
    struct Patience {
        int phase = 0;         // 0..2, the clock's colour
        float fraction = 0;    // of that phase gone, 0..1
        float elapsed = 0;     // seconds waited
        float waitTimes[3]{};  // seconds of each phase
    };
    struct Guest {
        std::string name;  // "Guest_<n>"
        int look = 0;
        std::string state;  // CustomerState's name
        engine::Vec2 position;
        engine::Vec2 screen;
        std::optional<Patience> patience;  // only while waiting
        bool timedOut = false;
        bool isHappy = false;
        bool isLike = false;
        int wants = 0;   // the item shown in its bubble, 0 none
        int roomId = 0;  // the room it asks for
    };
    struct Line {
        std::string name;
        std::optional<engine::Vec2> screen;
        std::vector<std::string> guests;   // in line, slot order
        std::vector<std::string> waiting;  // waiting to be served, first first
    };
    struct HandSlot {
        std::string name;
        engine::Vec2 screen;
    };
    struct Clerk {
        engine::Vec2 position;
        int hands[2]{};  // item ids, 0 empty
        std::vector<HandSlot> handSlots;
        std::optional<std::string> activeTask;
        bool activeTaskDone = true;      // no active task, or it has finished
        std::vector<std::string> tasks;  // queued, first first
        struct Bubble {
            std::string type;
            int item = 0;
        };
        std::vector<Bubble> bubbles;
        std::string animation;
    };
    struct Station {
        std::string name;
        int id = 0;
        std::string kind;
        bool unlocked = false;
        std::string state;
        int stock = 0;
        int capacity = 0;
        float work = 0;
        std::optional<int> order;  // rooms: the order on show, -1 none
        engine::Vec2 screen;
        std::vector<int> makes;  // items it hands out (from the hotel's layout)
        std::vector<int> from;   // the input each of those is made from, when any
        int cleanItemId = 0;     // rooms and the cleaning station
        // Stations with a queue of their own: guests standing in it, guests assigned to it
        // (those still on their way included), and whether the head stands at its place.
        int queued = 0;
        int assigned = 0;
        bool headAtPlace = false;
        int heldItem = 0;  // flower pots and stands: the flower on show, 0 none
        // The station this one is tied to: what a pick-up point hands out from, what a refill
        // point restocks, the room a flower pot belongs to; empty when none.
        std::string source;
        int refillItemId = 0;              // refill points: the item the clerk brings
        int rottenItemId = 0;              // flower pots and stands: what a fresh flower wilts into
        std::optional<Patience> patience;  // rooms: the clock of the order on show
    };
    // An in-level boost button (the yummy candy, the magic hat) as the HUD shows it.
    struct BoostButton {
        std::string name;  // the button's object name
        int type = 0;      // its BoostType value
        int stock = 0;     // the player's stock of that kind
        bool shown = false;
        engine::Vec2 screen;  // where a tap reaches it while it shows; (0, 0) while hidden
    };

    std::string scene;
    // The level.
    int hotel = 0;
    int level = 0;
    int objectiveId = 0;
    int objective = 0;
    std::vector<int> conditions;
    int limitTime = 0;        // seconds
    std::string phase;        // GameController's phase name
    std::optional<bool> won;  // decided outcome
    // The counters.
    int coinGain = 0, servedGain = 0, likeGain = 0, happyGain = 0, guestOut = 0, throwCount = 0,
        noServeCount = 0, violatedId = -1, retryCount = 0, bonusCustomer = 0;
    int bonusTime = 0;  // seconds
    int objectiveGain = 0;
    double remainTime = 0;  // seconds
    double totalTime = 0;   // seconds
    int totalCustomers = 0, totalSpawnedCustomer = 0, totalCompletedCustomer = 0;

    std::vector<Guest> guests;
    std::vector<Line> lines;  // "CheckInLine", "CheckOutLine"
    std::optional<Clerk> clerk;
    std::vector<Station> stations;    // scene order
    std::vector<BoostButton> boosts;  // the in-level boost buttons, HUD order
    std::vector<int> boostsInForce;   // BoostType values taken into the level before it began

    const Guest* FindGuest(const std::string& name) const;
    const Station* FindStation(const std::string& name) const;
    const Line* FindLine(const std::string& name) const;
};

// The snapshot of the running level, or nullopt when no level runs. `layout` (the hotel's floor
// plan, read once by a caller that takes many snapshots) gives the stations' products; without it
// the layout is read from the shipped content.
std::optional<LevelSnapshot> TakeLevelSnapshot(engine::Engine& engine,
                                               const LevelLayout* layout = nullptr);

}  // namespace velmora
