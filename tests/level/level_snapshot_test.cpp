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

}  // namespace
}  // namespace velmora::testing
