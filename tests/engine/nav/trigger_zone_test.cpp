#include "engine/nav/trigger_zone.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/test_game.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_floors.hpp"
#include "engine/nav/nav_system.hpp"
#include "engine/nav/trigger_body.hpp"
#include "engine/nav/trigger_listener.hpp"
#include "engine/nav/trigger_system.hpp"

namespace velmora::testing {
namespace {

using engine::TriggerZone;
using engine::Vec2;

// Writes every event it hears into a log shared by the test, as "<object> enter <tag>".
class ZoneLog : public engine::Component, public engine::TriggerListener {
public:
    explicit ZoneLog(std::vector<std::string>& log) : log_(log) {}
    void (*onEnter)(ZoneLog&, const TriggerZone&) = nullptr;

    void OnTriggerEnter(const TriggerZone& zone) override {
        log_.push_back(gameObject().name() + " enter " + zone.tag);
        if (onEnter) {
            onEnter(*this, zone);
        }
    }
    void OnTriggerExit(const TriggerZone& zone) override {
        log_.push_back(gameObject().name() + " exit " + zone.tag);
    }

private:
    std::vector<std::string>& log_;
};

class TriggerZoneTest : public EngineTest {
protected:
    // Zones still standing say their leaves as the engine goes: the log must outlive it.
    ~TriggerZoneTest() override { engine_.reset(); }

    TriggerZone& Zone(const std::string& tag, Vec2 at) {
        engine::GameObject& object = scene().CreateRoot("Zone " + tag);
        object.transform().SetPosition({at.x, at.y, 0});
        TriggerZone& zone = object.AddComponent<TriggerZone>();
        zone.tag = tag;
        return zone;
    }
    engine::GameObject& Body(const std::string& name, Vec2 at) {
        engine::GameObject& object = scene().CreateRoot(name);
        object.transform().SetPosition({at.x, at.y, 0});
        object.AddComponent<engine::TriggerBody>();
        object.AddComponent<ZoneLog>(log);
        return object;
    }
    static void MoveTo(engine::GameObject& object, Vec2 at) {
        object.transform().SetPosition({at.x, at.y, 0});
    }

    std::vector<std::string> log;
};

TEST_F(TriggerZoneTest, AWalkingAgentEntersAndLeavesOnceEachWhenItCrossesTheEdges) {
    eng().system<engine::NavSystem>().Build(LFloorWithPillar());
    Zone("desk", {300, 50}).SetRectangle({38, 100});  // x from 281 to 319
    engine::GameObject& guest = scene().CreateRoot("guest");
    guest.transform().SetPosition({250, 10, 0});
    auto& agent = guest.AddComponent<engine::NavAgent>();
    agent.speed = 120;                          // 2 units a frame
    guest.AddComponent<engine::TriggerBody>();  // a body twice over still enters once
    guest.AddComponent<ZoneLog>(log);
    agent.SetDestination({350, 10});

    Frames(15);  // at x=280, a unit short
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"guest enter desk"}));
    Frames(18);  // x=318: still inside
    EXPECT_EQ(log.size(), 1u);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"guest enter desk", "guest exit desk"}));
    Frames(30);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TriggerZoneTest, CircleZonesFollowTheirObject) {
    TriggerZone& zone = Zone("spot", {100, 100});
    zone.SetCircle(10, {20, 0});  // centred at (120, 100)
    engine::GameObject& body = Body("b", {131, 100});
    Frames(1);
    EXPECT_TRUE(log.empty());
    MoveTo(body, {129, 100});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b enter spot"}));
    zone.gameObject().transform().SetLocalYaw(90);  // the centre swings to (100, 120)
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b enter spot", "b exit spot"}));
    EXPECT_TRUE(eng()
                    .system<engine::TriggerSystem>()
                    .ZonesContaining(*body.GetComponent<engine::TriggerBody>())
                    .empty());
}

TEST_F(TriggerZoneTest, LeavesComeBeforeEntersThenByZoneAndBodyOrder) {
    Zone("a", {0, 0}).SetRectangle({10, 10});
    Zone("b", {20, 0}).SetRectangle({10, 10});
    engine::GameObject& first = Body("first", {20, 0});
    engine::GameObject& second = Body("second", {0, 0});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"second enter a", "first enter b"}));
    log.clear();
    MoveTo(first, {0, 0});
    MoveTo(second, {20, 0});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"second exit a", "first exit b", "first enter a",
                                             "second enter b"}));
}

TEST_F(TriggerZoneTest, ZonesAndBodiesThatGoAwayWhileInsideRaiseTheLeave) {
    TriggerZone& zone = Zone("line", {0, 0});
    zone.SetRectangle({10, 10});
    engine::GameObject& a = Body("a", {0, 0});
    engine::GameObject& b = Body("b", {1, 0});
    Frames(1);
    ASSERT_EQ(log.size(), 2u);
    log.clear();

    // The body's own object deactivated: its listener still hears the leave, once.
    a.SetActive(false);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a exit line"}));
    Frames(1);
    EXPECT_EQ(log.size(), 1u);
    a.SetActive(true);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a exit line", "a enter line"}));
    log.clear();

    // The zone disabled and enabled again.
    zone.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a exit line", "b exit line"}));
    zone.SetEnabled(true);
    Frames(1);
    log.clear();

    // The zone destroyed: both leave as it goes, before the next tick.
    eng().Destroy(&zone.gameObject());
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a exit line", "b exit line"}));
    Frames(1);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(eng()
                    .system<engine::TriggerSystem>()
                    .ZonesContaining(*b.GetComponent<engine::TriggerBody>())
                    .empty());
}

// A body that goes while inside and bodies that wake in the same tick: the newcomers take the
// places of those before them in the zone's list, never their insides.
TEST_F(TriggerZoneTest, BodiesWakingAsAnotherGoesStartOutsideTheZone) {
    Zone("line", {0, 0}).SetRectangle({10, 10});
    engine::GameObject& a = Body("a", {0, 0});
    Body("b", {1, 0});
    Frames(1);
    ASSERT_EQ(log.size(), 2u);
    log.clear();
    eng().Destroy(&a);
    Body("c", {100, 100});
    Body("d", {2, 0});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"d enter line"}));
    log.clear();
    engine::GameObject* c = eng().scenes().Find("c");
    ASSERT_NE(c, nullptr);
    MoveTo(*c, {0, 0});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"c enter line"}));
}

TEST_F(TriggerZoneTest, ListenersMayDestroyZonesAndObjectsWhileEventsAreDelivered) {
    TriggerZone& zone = Zone("trap", {0, 0});
    zone.SetRectangle({10, 10});
    engine::GameObject& a = Body("a", {0, 0});
    Body("b", {0, 0});
    // The first to enter destroys the zone and itself.
    a.GetComponent<ZoneLog>()->onEnter = [](ZoneLog& self, const TriggerZone& z) {
        self.engine().Destroy(&z.gameObject());
        self.engine().Destroy(&self.gameObject());
    };
    Frames(1);
    // b's enter was decided with a's and still arrives; as the zone goes, both hear the leave.
    EXPECT_EQ(log, (std::vector<std::string>{"a enter trap", "b enter trap", "a exit trap",
                                             "b exit trap"}));
    Frames(2);
    EXPECT_EQ(log.size(), 4u);
}

}  // namespace
}  // namespace velmora::testing
