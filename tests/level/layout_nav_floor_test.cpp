/*
 * Checks that the walkable floor built from the shipped layout fits the places characters must go
 * to. The fixture loads the layout and builds the navigation mesh in its constructor, so each test
 * starts with a ready floor. Two tests query paths directly, one for places that must be reachable
 * and one for furniture that must not be, and the last lets an agent walk and times it.
 */
#include "level/layout_nav_floor.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/test_game.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_system.hpp"
#include "level/level_layout.hpp"
#include "level/shipped_layout.hpp"

namespace velmora::testing {
namespace {

using engine::Vec2;

class LayoutNavFloorTest : public EngineTest {
protected:
    LayoutNavFloorTest() : layout_(ShippedLayout()) { nav().Build(BuildNavFloor(layout_)); }

    engine::NavSystem& nav() { return eng().system<engine::NavSystem>(); }

    // Every place a character of the level walks to, by name.
    std::vector<std::pair<std::string, Vec2>> Destinations() const {
        std::vector<std::pair<std::string, Vec2>> places = {{"clerkPos", layout_.clerkPos},
                                                            {"disposePos", layout_.disposePos}};
        for (const LayoutLine* line : {&layout_.checkInLine, &layout_.checkOutLine}) {
            // Every slot of a queue counts as a place of its own, so a line whose tail runs off
            // the floor is caught too.
            for (int i = 0; i < line->slots; ++i) {
                places.emplace_back(line->name + " place " + std::to_string(i), line->SlotPos(i));
            }
        }
        for (const LayoutStation& station : layout_.stations) {
            places.emplace_back(station.name, station.target);
        }
        return places;
    }

    // The ASSERT leaves only this helper, so the caller's loop goes on to the remaining places. It
    // also keeps back() from being called on an empty path.
    void ExpectCompleteWalk(Vec2 from, const std::string& to, Vec2 at) {
        const engine::NavPath path = nav().FindPath(from, at);
        ASSERT_FALSE(path.corners.empty()) << to;
        EXPECT_FALSE(path.partial) << "no complete walk to " << to;
        // The path must end within 0.05 units of the place itself, so an end point pulled to a
        // nearby edge of the floor fails.
        EXPECT_NEAR(path.corners.back().x, at.x, 0.05f) << to;
        EXPECT_NEAR(path.corners.back().y, at.y, 0.05f) << to;
    }

    LevelLayout layout_;
};

TEST_F(LayoutNavFloorTest, EveryPlaceIsReachedFromTheSpawnAndFromTheDesk) {
    // Stops here when no mesh was built, instead of reporting every place as unreachable.
    ASSERT_TRUE(nav().hasMesh());
    for (const auto& [name, at] : Destinations()) {
        ExpectCompleteWalk(layout_.spawnPos, name, at);
        ExpectCompleteWalk(layout_.clerkPos, name, at);
    }
}

TEST_F(LayoutNavFloorTest, CountersAndTheDeskAreNotWalkable) {
    // Their middles, at least 20 units from any edge: a walk there stops at the edge.
    const Vec2 insideDesk = layout_.deskPos + Vec2{0, -22};
    for (Vec2 blocked : {insideDesk, Vec2{900, 428}, Vec2{170, 428}}) {
        const engine::NavPath path = nav().FindPath(layout_.spawnPos, blocked);
        ASSERT_FALSE(path.corners.empty());
        // A path to a blocked point is still returned, but it ends on walkable floor. Since each
        // point lies at least 20 units inside its obstacle, the end must stay at least that far
        // away.
        EXPECT_GE((path.corners.back() - blocked).Length(), 20.0f)
            << blocked.x << ", " << blocked.y;
    }
}

TEST_F(LayoutNavFloorTest, AGuestWalksFromTheStreetToTheCheckInLineHead) {
    engine::GameObject& guest = scene().CreateRoot("Guest");
    guest.transform().SetPosition({layout_.spawnPos.x, layout_.spawnPos.y, 0});
    engine::NavAgent& agent = guest.AddComponent<engine::NavAgent>();
    agent.speed = 160;
    Frames(1);
    agent.SetDestination(layout_.checkInLine.head);
    // Read before another frame runs, so this is the length of the whole walk.
    const float length = agent.remainingDistance();
    // The street door is left of the line: the walk is at least the straight line there.
    EXPECT_GE(length, (layout_.checkInLine.head - layout_.spawnPos).Length() - 0.1f);
    // Frames to walk that length at 60 a second. With 320 units at speed 160 this is 2 s or 120
    // frames: the guest must still be walking after 118 and have arrived by 122. The margin of two
    // frames absorbs the rounding down.
    const int frames = static_cast<int>(length / agent.speed * 60);
    Frames(frames - 2);
    EXPECT_FALSE(agent.arrived());
    Frames(4);
    EXPECT_TRUE(agent.arrived());
    EXPECT_NEAR(agent.position().x, layout_.checkInLine.head.x, 0.5f);
    EXPECT_NEAR(agent.position().y, layout_.checkInLine.head.y, 0.5f);
}

}  // namespace
}  // namespace velmora::testing
