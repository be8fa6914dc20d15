/*
 * Drives a navigation agent over an L-shaped floor with a pillar and checks where it walks, when
 * it arrives and how often it plans a path. The fixture builds that floor before each test body
 * and Spawn puts an agent on it; a test then sets a destination, steps frames and reads the agent
 * back. Tests that need another floor, or none, replace or clear the one held by the navigation
 * system, which the agents plan on.
 */
#include "engine/nav/nav_agent.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "common/test_game.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/nav/nav_floors.hpp"
#include "engine/nav/nav_system.hpp"

namespace velmora::testing {
namespace {

using engine::NavAgent;
using engine::NavSystem;
using engine::Vec2;

float Dist(Vec2 a, Vec2 b) {
    return (a - b).Length();
}

class NavAgentTest : public EngineTest {
protected:
    NavAgentTest() { nav().Build(LFloorWithPillar()); }

    NavSystem& nav() { return eng().system<NavSystem>(); }

    // At a speed of 120 and 60 frames a second, one frame covers 2 units; the expected positions
    // below rest on that. The z of 5 lets a test see that walking changes x and y alone.
    NavAgent& Spawn(Vec2 at, float speed = 120) {
        engine::GameObject& guest = scene().CreateRoot("Guest");
        guest.transform().SetPosition({at.x, at.y, 5});
        NavAgent& agent = guest.AddComponent<NavAgent>();
        agent.speed = speed;
        return agent;
    }
};

TEST_F(NavAgentTest, WalksRoundThePillarAndTheCornerAndArrivesOnTime) {
    NavAgent& agent = Spawn({350, 50});
    agent.SetDestination({50, 350});

    // Over the pillar's upper corner (the shorter side), then round the floor's inner corner.
    const std::vector<Vec2> expected = {{220, 90}, {100, 100}, {50, 350}};
    const std::vector<Vec2> corners = agent.cornersAhead();
    ASSERT_EQ(corners.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 0.05f) << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 0.05f) << i;
    }
    // The three straight legs are about 136.0, 120.4 and 255.0 long, 511.4 in all.
    const float length =
        Dist({350, 50}, {220, 90}) + Dist({220, 90}, {100, 100}) + Dist({100, 100}, {50, 350});
    EXPECT_NEAR(agent.remainingDistance(), length, 0.1f);
    EXPECT_FALSE(agent.arrived());

    // 511.4 / 120 * 60 is 255.7, rounded up to frame 256. The loop ends at frame 253 with about
    // 5.4 units left, and the four frames after it reach 257, one past the expected arrival.
    const int arrivalFrame = static_cast<int>(std::ceil(length / 120.0f * 60.0f));
    for (int frame = 1; frame <= arrivalFrame - 3; ++frame) {
        Frames(1);
        const Vec2 at = agent.position();
        // InL allows 0.01 outside the floor and InPillar leaves out the outermost 0.01 of the
        // pillar, so a path that touches their corners still passes.
        ASSERT_TRUE(InL(at) && !InPillar(at)) << "off the floor at frame " << frame;
        ASSERT_FALSE(agent.arrived()) << "arrived early at frame " << frame;
        // This holds on frames that turn a corner too, so the reported speed may not dip there.
        EXPECT_NEAR(agent.velocity().Length(), 120, 0.01f);
    }
    EXPECT_GT(agent.remainingDistance(), 0);
    Frames(4);
    EXPECT_TRUE(agent.arrived());
    EXPECT_NEAR(agent.position().x, 50, 0.01f);
    EXPECT_NEAR(agent.position().y, 350, 0.01f);
    EXPECT_FLOAT_EQ(agent.gameObject().transform().position().z, 5);
    EXPECT_EQ(agent.velocity(), Vec2{});
    EXPECT_FLOAT_EQ(agent.remainingDistance(), 0);
}

TEST_F(NavAgentTest, StopsShortByItsStoppingDistance) {
    NavAgent& agent = Spawn({300, 50});
    agent.stoppingDistance = 20;
    agent.SetDestination({300, 10});  // 40 away, below the pillar's reach
    Frames(9);                        // 2 units a frame: 18 walked
    EXPECT_FALSE(agent.arrived());
    // Two frames could cover 4 units, but only 2 are left before the stopping distance, so the
    // agent halts at y = 30.
    Frames(2);
    EXPECT_TRUE(agent.arrived());
    EXPECT_NEAR(agent.position().y, 30, 0.01f);
    // The distance is still measured to the destination itself, so it reads 20 and not 0 after
    // arrival.
    EXPECT_NEAR(agent.remainingDistance(), 20, 0.01f);
}

TEST_F(NavAgentTest, UnreachableDestinationEndsAtTheClosestReachablePoint) {
    // A separate room beyond a wall: the walk ends on the L's right edge, level with the goal.
    engine::NavFloor floor = LFloorWithPillar();
    // This room starts at x = 500 while the L ends at x = 400, so no path can join them.
    floor.walkable.push_back({{500, 0}, {600, 0}, {600, 100}, {500, 100}});
    nav().Build(floor);
    NavAgent& agent = Spawn({300, 20});
    agent.SetDestination({550, 60});
    EXPECT_TRUE(agent.pathPartial());
    EXPECT_FALSE(agent.arrived());
    StepUntil([&] { return agent.arrived(); }, 120);
    EXPECT_NEAR(agent.position().x, 400, 0.05f);
    EXPECT_NEAR(agent.position().y, 60, 0.05f);
    // Further frames show that an agent stays put once a partial path has ended.
    Frames(10);
    EXPECT_NEAR(agent.position().x, 400, 0.05f);
}

TEST_F(NavAgentTest, DestinationInsideThePillarEndsAtItsNearestEdge) {
    NavAgent& agent = Spawn({300, 50});
    // The point is 5 units from the pillar's right edge and at least 30 from its other edges, so
    // it is moved to x = 220.
    agent.SetDestination({215, 60});
    // A destination moved out of an obstacle still counts as fully reachable, unlike one in a
    // separate room.
    EXPECT_FALSE(agent.pathPartial());
    StepUntil([&] { return agent.arrived(); }, 120);
    EXPECT_NEAR(agent.position().x, 220, 0.05f);
    EXPECT_NEAR(agent.position().y, 60, 0.05f);
}

TEST_F(NavAgentTest, WalksFromOneAreaIntoAnotherWhereTheyTouch) {
    // A room below the L's top strip, meeting it along part of the strip's lower edge only.
    engine::NavFloor floor = LFloorWithPillar();
    floor.walkable.push_back({{250, 100}, {350, 100}, {350, 250}, {250, 250}});
    nav().Build(floor);
    NavAgent& agent = Spawn({380, 20});
    // The straight line to the goal crosses y = 100 at about x = 350.9, just right of the doorway,
    // which spans 250 to 350. The path must therefore bend at (350, 100).
    agent.SetDestination({300, 240});
    EXPECT_FALSE(agent.pathPartial());
    const std::vector<Vec2> corners = agent.cornersAhead();
    ASSERT_EQ(corners.size(), 2u);  // in through the doorway's corner
    EXPECT_NEAR(corners[0].x, 350, 0.05f);
    EXPECT_NEAR(corners[0].y, 100, 0.05f);
    StepUntil([&] { return agent.arrived(); }, 240);
    EXPECT_NEAR(agent.position().y, 240, 0.05f);
}

TEST_F(NavAgentTest, WarpPlacesOnTheFloorAtOnceAndPlansAgainFromThere) {
    NavAgent& agent = Spawn({350, 50});
    agent.SetDestination({350, 90});
    EXPECT_EQ(agent.pathsPlanned(), 1);
    EXPECT_TRUE(agent.Warp({50, 450}));  // below the L's foot: lands on its bottom edge
    EXPECT_NEAR(agent.position().x, 50, 0.05f);
    EXPECT_NEAR(agent.position().y, 400, 0.05f);
    EXPECT_EQ(agent.pathsPlanned(), 2);
    // The leg from (50, 400) to the inner corner is already about 304 units, so the distance was
    // measured from the new place.
    EXPECT_GT(agent.remainingDistance(), 300);
    EXPECT_TRUE(agent.hasDestination());
    StepUntil([&] { return agent.arrived(); }, 600);
    EXPECT_NEAR(agent.position().y, 90, 0.05f);
    // Far beyond the floor's own size, still onto its nearest point.
    EXPECT_TRUE(agent.Warp({2000, 50}));
    EXPECT_NEAR(agent.position().x, 400, 0.05f);
    EXPECT_NEAR(agent.position().y, 50, 0.05f);
}

TEST_F(NavAgentTest, HeldWhenDisabledInactiveOrFrozen) {
    enum class Hold { Disabled, Inactive, Frozen };
    for (Hold hold : {Hold::Disabled, Hold::Inactive, Hold::Frozen}) {
        SCOPED_TRACE(static_cast<int>(hold));
        NavAgent& agent = Spawn({250, 10});
        agent.SetDestination({350, 10});
        Frames(10);
        const Vec2 before = agent.position();
        EXPECT_NEAR(before.x, 270, 0.01f);
        // Declared outside the switch so that the freeze lasts through the frames stepped below;
        // in the other two rounds it stays empty.
        engine::FreezeHold freeze;
        switch (hold) {
            case Hold::Disabled:
                agent.SetEnabled(false);
                break;
            case Hold::Inactive:
                agent.gameObject().SetActive(false);
                break;
            case Hold::Frozen:
                freeze = eng().time().Freeze("test pause");
                break;
        }
        Frames(30);
        EXPECT_EQ(agent.position(), before);
        EXPECT_FALSE(agent.arrived());
        // All three holds are undone in each round, whichever one was applied.
        agent.SetEnabled(true);
        agent.gameObject().SetActive(true);
        freeze.Release();
        // 10 frames before the hold and 10 after it give 250 + 40 = 290, so the 30 held frames are
        // not made up.
        Frames(10);
        EXPECT_NEAR(agent.position().x, 290, 0.01f);
        // Destruction is carried out by the next step, so a frame runs before the following round
        // spawns its own agent.
        eng().Destroy(&agent.gameObject());
        Frames(1);
    }
}

TEST_F(NavAgentTest, SameDestinationDoesNotPlanAgainButANewOneOrANewFloorDoes) {
    NavAgent& agent = Spawn({250, 10});
    agent.SetDestination({350, 10});
    Frames(5);
    // Repeating the destination in mid-walk must neither plan again nor lose a step: 10 frames
    // still end at x = 270.
    agent.SetDestination({350, 10});
    Frames(5);
    EXPECT_EQ(agent.pathsPlanned(), 1);
    EXPECT_NEAR(agent.position().x, 270, 0.01f);

    agent.SetDestination({350, 12});
    EXPECT_EQ(agent.pathsPlanned(), 2);

    // The same floor moved 100 to the right: the agent plans again on it at its next step.
    engine::NavFloor moved = LFloorWithPillar();
    // The outline and the pillar have to move together. The agent at (270, 10) is still on the
    // moved floor, and its way to (350, 12) passes above the pillar.
    for (Vec2& p : moved.walkable[0]) {
        p.x += 100;
    }
    for (Vec2& p : moved.obstacles[0]) {
        p.x += 100;
    }
    nav().Build(moved);
    EXPECT_EQ(agent.pathsPlanned(), 2);
    Frames(1);
    EXPECT_EQ(agent.pathsPlanned(), 3);
    // The frame that plans again also walks, from 270 to 272.
    EXPECT_NEAR(agent.position().x, 272, 0.01f);
}

TEST_F(NavAgentTest, ADestinationSetBeforeAnyFloorWaitsForOne) {
    nav().Clear();
    NavAgent& agent = Spawn({250, 10});
    agent.SetDestination({350, 10});
    Frames(10);
    EXPECT_EQ(agent.position(), (Vec2{250, 10}));
    EXPECT_EQ(agent.pathsPlanned(), 0);
    nav().Build(LFloorWithPillar());
    // All ten frames count towards the walk, so the first step after the floor appears both plans
    // and moves.
    Frames(10);
    EXPECT_NEAR(agent.position().x, 270, 0.01f);
}

TEST_F(NavAgentTest, TheStateHashFollowsTheWalk) {
    NavAgent& agent = Spawn({250, 10});
    // Each call uses a fresh hasher, so two results differ only if the agent's own state does.
    auto hash = [&] {
        engine::StateHasher hasher;
        agent.HashState(hasher);
        return hasher.Finish();
    };
    const std::uint64_t standing = hash();
    agent.SetDestination({350, 10});
    const std::uint64_t planned = hash();
    EXPECT_NE(planned, standing);
    // Hashing again without a step gives the same value, so reading the state does not change it.
    EXPECT_EQ(hash(), planned);
    Frames(1);
    EXPECT_NE(hash(), planned);
}

TEST_F(NavAgentTest, NearestWalkablePointWithinARadius) {
    struct Case {
        Vec2 point;
        float radius;
        bool found;
        Vec2 expected;
    };
    // The radius decides the answer: (450, 50) lies 50 from the floor, so 60 finds a point and 40
    // does not. The last case is 100 away with a radius of 101.
    const Case cases[] = {
        {{50, 50}, 1, true, {50, 50}},       // on the floor
        {{215, 60}, 10, true, {220, 60}},    // inside the pillar
        {{450, 50}, 60, true, {400, 50}},    // beyond the right end
        {{450, 50}, 40, false, {}},          // too far
        {{250, 150}, 60, true, {250, 100}},  // outside the inner corner
        {{70, 500}, 101, true, {70, 400}},   // below the foot
    };
    for (const Case& c : cases) {
        const auto found = nav().NearestWalkablePoint(c.point, c.radius);
        // Stops the test on a mismatch, before an empty result could be dereferenced below.
        ASSERT_EQ(found.has_value(), c.found) << c.point.x << "," << c.point.y;
        if (c.found) {
            EXPECT_NEAR(found->x, c.expected.x, 0.05f) << c.point.x << "," << c.point.y;
            EXPECT_NEAR(found->y, c.expected.y, 0.05f) << c.point.x << "," << c.point.y;
        }
    }
    nav().Clear();
    EXPECT_FALSE(nav().NearestWalkablePoint({50, 50}, 10).has_value());
}

}  // namespace
}  // namespace velmora::testing
