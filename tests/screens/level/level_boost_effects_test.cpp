#include "screens/level/level_boost_effects.hpp"

#include <gtest/gtest.h>

#include "engine/scene/scene.hpp"
#include "level/customer_controller.hpp"
#include "level/level_scene_test.hpp"
#include "stations/machine_base.hpp"
#include "stations/rest_room.hpp"

namespace velmora::testing {
namespace {

class BoostEffectsTest : public LevelSceneTest {
protected:
    // The effect pops of that sprite standing in the level's scene.
    int Pops(const std::string& sprite) {
        int count = 0;
        for (const auto& root : eng().scenes().activeScene()->Roots()) {
            if (root && root->name() == sprite + "_pop") {
                ++count;
            }
        }
        return count;
    }
};

TEST_F(BoostEffectsTest, CandyStartsAWaitingGuestsClockOverWithAPopThatGoesAway) {
    LoadLevel(1);
    StartPlay();
    StepUntil(
        [&] {
            const CustomerController* first = guest(1);
            return first && first->IsWaiting && first->timeEslapse > 3;
        },
        30 * 60);
    CustomerController& first = *guest(1);
    first.isLike = false;  // as if the wait had left its first phase
    ASSERT_EQ(Pops(kCandyPropSprite), 0);

    CandyEffect(eng());
    EXPECT_FLOAT_EQ(first.timeEslapse, 0);
    EXPECT_TRUE(first.isLike);
    EXPECT_EQ(first.lastAnimation(), "Idle");
    EXPECT_EQ(Pops(kCandyPropSprite), 1);

    // The clock runs on from its new start, not from where it was.
    StepSeconds(0.5);
    EXPECT_TRUE(first.IsWaiting);
    EXPECT_NEAR(first.timeEslapse, 0.5, 0.02);
    EXPECT_EQ(Pops(kCandyPropSprite), 1);
    StepSeconds(0.1);
    EXPECT_EQ(Pops(kCandyPropSprite), 0);
}

TEST_F(BoostEffectsTest, MagicHatFinishesACookingMachineAndTidiesADirtyRoomAtOnce) {
    LoadLevel(1);
    StartPlay();
    MachineBase& coffee = station("CoffeeMachine");
    RestRoom& dirty = room("Room_1");
    RestRoom& clean = room("Room_2");
    dirty.MakeRoomDirty();
    StepSeconds(1);  // the first level's coffee brews for 6 s
    ASSERT_EQ(coffee.Report().stock, 0);
    ASSERT_EQ(dirty.state, RoomState::Dirt);

    MagicHatEffect(eng());
    EXPECT_EQ(coffee.Report().stock, 2);
    EXPECT_EQ(coffee.Report().state, "Completed");
    EXPECT_EQ(dirty.state, RoomState::Idle);
    EXPECT_EQ(clean.state, RoomState::Idle);
    EXPECT_GE(Pops(kHatPropSprite), 2);
}

}  // namespace
}  // namespace velmora::testing
