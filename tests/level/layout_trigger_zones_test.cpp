/*
 * Checks that the zones of the shipped layout become trigger zones in the scene and that a walking
 * guest sets them off. The first two tests ask the zones directly about shape, tag and position.
 * The last one builds the navigation floor as well, walks a guest to the head of the check-in line
 * and compares the events it hears with where it stands.
 */
#include "level/layout_trigger_zones.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/test_game.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_system.hpp"
#include "engine/nav/trigger_listener.hpp"
#include "level/layout_nav_floor.hpp"
#include "level/shipped_layout.hpp"

namespace velmora::testing {
namespace {

using engine::Vec2;

// Counts the zone events a walker hears, by tag.
class ZoneEvents : public engine::Component, public engine::TriggerListener {
public:
    std::vector<std::string> enters;
    std::vector<std::string> exits;

    // Tags are appended in the order heard and repeats are kept, so comparing with a one-entry
    // list checks both which zone it was and that it came once.
    void OnTriggerEnter(const engine::TriggerZone& zone) override { enters.push_back(zone.tag); }
    void OnTriggerExit(const engine::TriggerZone& zone) override { exits.push_back(zone.tag); }
};

class LayoutTriggerZonesTest : public EngineTest {
protected:
    LevelLayout layout_ = ShippedLayout();
};

TEST_F(LayoutTriggerZonesTest, EveryZoneBecomesATaggedTriggerOfItsShapeUnderTheParent) {
    engine::GameObject& level = scene().CreateRoot("Level");
    const auto zones = BuildLayoutTriggerZones(layout_, level);
    // Fatal, because the loop uses one index for the layout, the returned zones and the children
    // of the level.
    ASSERT_EQ(zones.size(), layout_.zones.size());
    ASSERT_EQ(level.childCount(), layout_.zones.size());
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const LayoutZone& expected = layout_.zones[i];
        const engine::TriggerZone& zone = *zones[i];
        EXPECT_EQ(zone.tag, expected.tag);
        EXPECT_EQ(zone.gameObject().tag(), expected.tag);
        EXPECT_EQ(&zone.gameObject(), &level.child(i));
        EXPECT_EQ(zone.shape, expected.shape);
        // The border counts as inside; a step past it does not.
        const Vec2 edge = expected.shape == engine::TriggerShape::Circle
                              ? Vec2{expected.radius, 0}
                              : Vec2{expected.size.x / 2, 0};
        // The offset runs along x, by the radius for a circle and by half the width for a box. A
        // box 40 wide must contain the point 20 from its center and not the one at 21.
        EXPECT_TRUE(zone.Contains(expected.center)) << expected.tag;
        EXPECT_TRUE(zone.Contains(expected.center + edge)) << expected.tag;
        EXPECT_FALSE(zone.Contains(expected.center + edge + Vec2{1, 0})) << expected.tag;
    }
}

TEST_F(LayoutTriggerZonesTest, ZonesMoveWithTheirParent) {
    engine::GameObject& level = scene().CreateRoot("Level");
    // Layout centers are relative to the parent, so moving the parent by (100, 50) moves each zone
    // by the same amount.
    level.transform().SetPosition({100, 50, 0});
    const auto zones = BuildLayoutTriggerZones(layout_, level);
    ASSERT_FALSE(zones.empty());
    const Vec2 center = layout_.zones[0].center;
    EXPECT_TRUE(zones[0]->Contains(center + Vec2{100, 50}));
    // Holds as long as the first zone is small enough not to reach back to its old center after
    // the move.
    EXPECT_FALSE(zones[0]->Contains(center));
}

TEST_F(LayoutTriggerZonesTest, AGuestWalkingToTheCheckInHeadEntersWaitPointInOnceOnArrival) {
    // Only this test needs the floor, since the others never ask for a path.
    eng().system<engine::NavSystem>().Build(BuildNavFloor(layout_));
    engine::GameObject& level = scene().CreateRoot("Level");
    const auto zones = BuildLayoutTriggerZones(layout_, level);
    const engine::TriggerZone* checkIn = nullptr;
    for (const auto& zone : zones) {
        // Borrows a raw pointer from the zones vector, which stays in scope for the whole walk.
        checkIn = zone->tag == "WaitPointIn" ? zone.get() : checkIn;
    }
    ASSERT_NE(checkIn, nullptr);

    engine::GameObject& guest = scene().CreateRoot("Guest");
    guest.transform().SetPosition({layout_.spawnPos.x, layout_.spawnPos.y, 0});
    engine::NavAgent& agent = guest.AddComponent<engine::NavAgent>();
    agent.speed = 160;
    auto& events = guest.AddComponent<ZoneEvents>();
    Frames(1);
    agent.SetDestination(layout_.checkInLine.head);

    int framesInside = 0;
    // At most 1800 frames, or 30 s at 60 a second, so a guest that never arrives fails the
    // assertion below instead of looping forever.
    for (int frame = 0; frame < 60 * 30 && !agent.arrived(); ++frame) {
        Frames(1);
        if (!checkIn->Contains(agent.position())) {
            // Looked at after every frame: while the guest is outside the check-in zone it must
            // have heard no enter event, from this zone or another one on its way.
            EXPECT_TRUE(events.enters.empty()) << "entered while still outside, frame " << frame;
        } else {
            ++framesInside;
        }
    }
    ASSERT_TRUE(agent.arrived());
    // Confirms that the walk really reached the inside of the zone, so that the outside branch was
    // not the only one tested.
    EXPECT_GT(framesInside, 0);
    Frames(30);  // standing at the head raises nothing more
    EXPECT_EQ(events.enters, std::vector<std::string>{"WaitPointIn"});
    // The guest stops inside the zone, so it never leaves it.
    EXPECT_TRUE(events.exits.empty());
}

}  // namespace
}  // namespace velmora::testing
