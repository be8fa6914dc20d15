// What a player sees of the hotels' own stations, as the level's snapshot (and the driver's
// `state`) shows it: the queue of a station, the gate open or closed, which station a refill
// point, a pick-up point or a flower pot belongs to, and the flower a stand holds.

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "level/level_scene_test.hpp"
#include "level/level_snapshot.hpp"
#include "level/level_state.hpp"
#include "stations/welcome_gate.hpp"

namespace velmora::testing {
namespace {

class LevelSnapshotTest : public LevelSceneTest {
protected:
    LevelSnapshot Snapshot() {
        std::optional<LevelSnapshot> s = TakeLevelSnapshot(eng());
        if (!s) {
            ADD_FAILURE() << "no level snapshot";
            return {};
        }
        return *s;
    }
    LevelSnapshot::Station Of(const std::string& name) {
        const LevelSnapshot s = Snapshot();
        const LevelSnapshot::Station* station = s.FindStation(name);
        if (!station) {
            ADD_FAILURE() << name << " is not in the snapshot";
            return {};
        }
        return *station;
    }
};

struct Tie {
    int hotel;
    const char* station;
    const char* source;  // the station it belongs to
    int refillItemId;    // 0: not a refill point
};

class LevelSnapshotTies : public LevelSnapshotTest, public ::testing::WithParamInterface<Tie> {};

TEST_P(LevelSnapshotTies, AStationShowsWhichStationItBelongsTo) {
    const Tie tie = GetParam();
    LoadLevel(24, tie.hotel);
    const LevelSnapshot::Station station = Of(tie.station);
    EXPECT_EQ(station.source, tie.source);
    EXPECT_EQ(station.refillItemId, tie.refillItemId);
    // The station it belongs to shows no tie of its own.
    EXPECT_EQ(Of(tie.source).source, "");
}

INSTANTIATE_TEST_SUITE_P(Hotels, LevelSnapshotTies,
                         ::testing::Values(Tie{3, "LogRack", "Fireplace", 3901},
                                           Tie{3, "SouvenirShelf", "SouvenirStall", 3902},
                                           Tie{3, "StewCounterTop", "StewPot", 0},
                                           Tie{4, "SmoothieCounter", "SmoothieBlender", 0},
                                           Tie{2, "FlowerPot_3", "Room_3", 0}),
                         [](const auto& info) { return std::string(info.param.station); });

TEST_F(LevelSnapshotTest, FlowerStandsShowTheFlowerTheyHold) {
    LoadLevel(24, 2);
    const LevelSnapshot s = Snapshot();
    int stocked = 0;
    for (const LevelSnapshot::Station& station : s.stations) {
        if (station.kind == "FlowerPotSpawn") {
            EXPECT_NE(station.rottenItemId, 0) << station.name;
            if (station.unlocked) {
                EXPECT_EQ(station.heldItem, 2300) << station.name;
                ++stocked;
            }
        } else if (station.kind == "FlowerPotRoom" && station.unlocked) {
            EXPECT_EQ(station.heldItem, 0) << station.name;  // the pots start empty
        }
    }
    EXPECT_GT(stocked, 0);
}

// Guests heading for the gate show as assigned at once, as queued once they stand in line, and
// the head as at its place once it has arrived there; the gate shows closed until the clerk opens
// it, and the driver's `state` tells the same.
TEST_F(LevelSnapshotTest, TheGatesQueueAndItsOpeningShowAsTheyHappen) {
    LoadLevel(2, 2);
    StartPlay();
    auto& gate = object("WelcomeGate");
    const WelcomeGate* component = gate.GetComponent<WelcomeGate>();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(Of("WelcomeGate").assigned, 0);
    StepUntil([&] { return Of("WelcomeGate").assigned > 0; }, 60 * 30);
    LevelSnapshot::Station seen = Of("WelcomeGate");
    ASSERT_GT(seen.assigned, 0) << "nobody was sent to the gate";
    EXPECT_EQ(seen.state, "Closed");
    EXPECT_EQ(seen.queued, 0);  // still on the way
    EXPECT_FALSE(seen.headAtPlace);

    StepUntil([&] { return Of("WelcomeGate").headAtPlace; }, 60 * 30);
    seen = Of("WelcomeGate");
    ASSERT_TRUE(seen.headAtPlace);
    EXPECT_GE(seen.queued, 1);
    EXPECT_EQ(seen.queued, static_cast<int>(component->queueCustomers.size()));
    EXPECT_EQ(seen.assigned, static_cast<int>(component->waitingCustomers.size()));

    const auto state = nlohmann::json::parse(LevelStateJson(eng()));
    bool found = false;
    for (const auto& station : state["stations"]) {
        if (station["name"] == "WelcomeGate") {
            found = true;
            EXPECT_EQ(station["queued"].get<int>(), seen.queued);
            EXPECT_EQ(station["assigned"].get<int>(), seen.assigned);
            EXPECT_TRUE(station["headAtPlace"].get<bool>());
            EXPECT_EQ(station["state"], "Closed");
        }
    }
    EXPECT_TRUE(found);

    ASSERT_EQ(TapObject("WelcomeGate"), engine::TapOutcome::World);
    StepUntil([&] { return Of("WelcomeGate").state == "Open"; }, 60 * 20);
    EXPECT_EQ(Of("WelcomeGate").state, "Open");
    EXPECT_TRUE(component->isOpen());
}

// A room's order shows its clock as a player sees it over the room: none before the order, then
// the green phase running on with game time.
TEST_F(LevelSnapshotTest, ARoomsOrderShowsItsPatienceClock) {
    LoadLevel(1, 1);
    StartPlay();
    std::string asked;
    StepUntil(
        [&] {
            const LevelSnapshot s = Snapshot();
            const LevelSnapshot::Line* line = s.FindLine("CheckInLine");
            if (!line || line->waiting.empty()) {
                return false;
            }
            const LevelSnapshot::Guest* head = s.FindGuest(line->waiting.front());
            for (const LevelSnapshot::Station& station : s.stations) {
                if (head && head->state == "PreCheckIn" && station.kind == "RestRoom" &&
                    station.id == head->roomId) {
                    asked = station.name;
                }
            }
            return !asked.empty();
        },
        60 * 30);
    ASSERT_FALSE(asked.empty()) << "nobody came to check in";
    EXPECT_FALSE(Of(asked).patience.has_value());
    ASSERT_EQ(TapObject("CheckInLine"), engine::TapOutcome::World);
    ASSERT_EQ(TapObject(asked), engine::TapOutcome::World);
    StepUntil([&] { return Of(asked).order.value_or(-1) > 0; }, 60 * 30);
    const LevelSnapshot::Station ordered = Of(asked);
    ASSERT_GT(ordered.order.value_or(-1), 0) << "the room never ordered";
    ASSERT_TRUE(ordered.patience.has_value());
    EXPECT_EQ(ordered.patience->phase, 0);
    EXPECT_GT(ordered.patience->waitTimes[0], 2.0f);
    StepSeconds(2);
    const LevelSnapshot::Station later = Of(asked);
    ASSERT_TRUE(later.patience.has_value());
    EXPECT_NEAR(later.patience->elapsed - ordered.patience->elapsed, 2.0f, 0.05f);
    EXPECT_GT(later.patience->fraction, ordered.patience->fraction);
}

}  // namespace
}  // namespace velmora::testing
