/*
 * Runs spawn passes as routines on a bare component and records which entries appear and when. The
 * reception lines shared by the passes of a test supply the entrance cap, and the spawn callback
 * adds each new guest to them, so a pass blocks itself once the entrance is full.
 */
#include "level/spawn_pass.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "common/test_game.hpp"
#include "engine/scene/game_object.hpp"
#include "level/reception_lines.hpp"

namespace velmora::testing {
namespace {

class SpawnHost : public engine::Component {};

class SpawnPassTest : public EngineTest {
protected:
    SpawnPassTest() : host_(&scene().CreateRoot("Spawner").AddComponent<SpawnHost>()) {}

    void Start(std::vector<float> delays, int cap) {
        host_->StartRoutine(RunSpawnPass(SpawnPass{
            std::move(delays), [this, cap] { return !lines_.HasRoomAtEntrance(cap); },
            [this](int entry) {
                spawned_.push_back(entry);
                lines_.AddToUnchecked(engine::ObjectId{static_cast<std::uint32_t>(entry + 1), 1});
            }}));
    }

    SpawnHost* host_;
    ReceptionLines lines_;
    std::vector<int> spawned_;
};

TEST_F(SpawnPassTest, EachGuestAppearsAfterItsOwnDelayNotBefore) {
    // The second delay counts from the first guest: entry 0 is due at 5.0 s and entry 1 at 6.0 s.
    // The checks fall at 4.9, 5.1, 5.9 and 6.2 s.
    Start({5.0f, 1.0f}, 4);
    Seconds(4.9);
    EXPECT_TRUE(spawned_.empty());
    Seconds(0.2);
    EXPECT_EQ(spawned_, std::vector<int>{0});
    Seconds(0.8);
    EXPECT_EQ(spawned_, std::vector<int>{0});
    Seconds(0.3);
    EXPECT_EQ(spawned_, (std::vector<int>{0, 1}));
}

TEST_F(SpawnPassTest, AFullEntranceHoldsTheNextGuestUntilOneGoes) {
    Start({0.1f, 0.1f, 0.1f}, 2);
    Seconds(30.0);
    EXPECT_EQ(spawned_, (std::vector<int>{0, 1}));
    lines_.RemoveEverywhere(engine::ObjectId{1, 1});
    Frames(20);
    EXPECT_EQ(spawned_, (std::vector<int>{0, 1, 2}));
}

TEST_F(SpawnPassTest, TwoPassesRunSideBySideEachWithItsOwnIndex) {
    // The first pass spawns at 1.0 and 2.0 s; the second, begun at 1.5 s, spawns at 1.7 s. The
    // checks come at 1.8 and 2.2 s.
    Start({1.0f, 1.0f}, 10);
    Seconds(1.5);
    Start({0.2f}, 10);
    Seconds(0.3);
    EXPECT_EQ(spawned_, (std::vector<int>{0, 0}));
    Seconds(0.4);
    EXPECT_EQ(spawned_, (std::vector<int>{0, 0, 1}));
}

}  // namespace
}  // namespace velmora::testing
