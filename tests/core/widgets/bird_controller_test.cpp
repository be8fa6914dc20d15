/*
 * Checks how a bird moves along a three-point path, and that it stays where it is when its flight
 * time is zero or negative. Both cases build the bird through one helper and then step frames,
 * capturing the log at error level: a bad time must leave a message, a good one none.
 */
#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "core/widgets/bird_controller.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"

namespace velmora::testing {
namespace {

class BirdControllerTest : public EngineTest {
protected:
    BirdController& MakeBird(float flyTime) {
        // The object starts inactive so that path and flyTime are set before the controller first
        // runs.
        engine::GameObject& object = scene().CreateRoot("Bird", false);
        auto& bird = object.AddComponent<BirdController>();
        bird.path = {{0, 0, 0}, {100, 50, 0}, {200, 0, 0}};
        bird.flyTime = flyTime;
        object.SetActive(true);
        return bird;
    }
};

TEST_F(BirdControllerTest, ANonPositiveFlyTimeIsLoggedAndTheBirdStays) {
    for (float flyTime : {0.0f, -2.0f}) {
        engine::ScopedLogCapture log(engine::LogLevel::Error);
        BirdController& bird = MakeBird(flyTime);
        bird.transform().SetLocalPosition({7, 7, 0});
        Frames(3);  // returns: the frame does not spin
        EXPECT_TRUE(log.Contains("flyTime")) << flyTime;
        EXPECT_EQ(bird.transform().localPosition(), (engine::Vec3{7, 7, 0})) << flyTime;
        eng().Destroy(&bird.gameObject());
        Frames(1);
    }
}

TEST_F(BirdControllerTest, APositiveFlyTimeFliesThePath) {
    engine::ScopedLogCapture log(engine::LogLevel::Error);
    BirdController& bird = MakeBird(2);
    Frames(1);
    EXPECT_EQ(bird.transform().localPosition(), (engine::Vec3{0, 0, 0}));
    Seconds(1);
    EXPECT_NEAR(bird.transform().localPosition().x, 100, 2);
    // About 2.5 s in, the 2 s flight is over and a new one is half a second old. At 100 units per
    // second x is near 50, below the limit of 60.
    Seconds(1.5);
    EXPECT_LT(bird.transform().localPosition().x, 60) << "a new flight starts at the start";
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace velmora::testing
