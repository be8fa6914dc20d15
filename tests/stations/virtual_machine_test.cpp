/*
 * Checks a station whose tap runs a plain callback, counted here in calls_. When the clerk already
 * stands at the station's target the callback runs in the tap, with no task; otherwise the clerk
 * walks over first. Taps count from OnGameStart until OnGameEnd, and a setting stored under the
 * station's id makes it pop once after the level starts.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/settings/settings.hpp"

#include "stations/station_test.hpp"
#include "stations/virtual_machine.hpp"

namespace velmora::testing {

namespace {

constexpr int kId = 800;

class VirtualMachineTest : public StationTest {
protected:
    VirtualMachine& Place(engine::Vec2 target) {
        return AddStation<VirtualMachine>(
            "Virtual", kId, {640, 300}, target,
            [this](VirtualMachine& s) { s.workEvent = {[this] { ++calls_; }}; });
    }
    // Both the waiting slots and the command in progress must be empty.
    bool RingEmpty() const {
        for (int slot = 0; slot < clerk_->capacity(); ++slot) {
            if (clerk_->commandAt(slot)) {
                return false;
            }
        }
        return clerk_->activeCommand() == nullptr;
    }
    int calls_ = 0;
};

TEST_F(VirtualMachineTest, AtItsTargetTheActionRunsAtOnceWithoutATask) {
    // Within 0.2 design units of the clerk.
    VirtualMachine& station = Place({kClerkHome.x + 0.19f * kUnit, kClerkHome.y});
    Publish(VekMessageType::OnGameStart);
    Tap(station);
    EXPECT_EQ(calls_, 1) << "in the tap itself";
    EXPECT_TRUE(RingEmpty());
    Frames(kFps);
    EXPECT_EQ(calls_, 1);
    EXPECT_EQ(ClerkPosition(), StationTest::kClerkHome);
}

TEST_F(VirtualMachineTest, AwayFromItsTargetTheClerkWalksThenActs) {
    // 40 world units away, well outside that reach, so the tap itself may not act.
    VirtualMachine& station = Place({kClerkHome.x + 0.5f * kUnit, kClerkHome.y});
    Publish(VekMessageType::OnGameStart);
    Tap(station);
    EXPECT_EQ(calls_, 0);
    const int frames = FramesUntil([&] { return calls_ == 1; }, 5 * kFps);
    EXPECT_GT(frames, 1) << "only after the walk";
    EXPECT_TRUE(station.isWorkDone());
    // A further second shows that the callback isn't run again.
    Frames(kFps);
    EXPECT_EQ(calls_, 1);
}

TEST_F(VirtualMachineTest, TapsCountOnlyBetweenLevelStartAndEnd) {
    VirtualMachine& station = Place({kClerkHome.x, kClerkHome.y});
    EXPECT_FALSE(station.isMachineUnlocked) << "it has no unlock of its own";
    Tap(station);
    EXPECT_EQ(calls_, 0);
    Publish(VekMessageType::OnGameStart);
    Publish(VekMessageType::OnGamePause);
    Tap(station);
    EXPECT_EQ(calls_, 1) << "pauses do not reach it";
    Publish(VekMessageType::OnGameEnd);
    Tap(station);
    EXPECT_EQ(calls_, 1);
}

TEST_F(VirtualMachineTest, PopsAtTheLevelStartWhenItsSettingAsks) {
    eng().settings().SetInt(std::to_string(kId), 1);
    VirtualMachine& station = Place({kClerkHome.x, kClerkHome.y});
    Publish(VekMessageType::OnGameStart);
    // One frame short of the delay, then two frames on: together they pin the start of the pop to
    // the delay.
    Frames(FramesIn(MachineBase::kUpgradePopDelay) - 1);
    EXPECT_FALSE(station.upgradePopPlayed());
    EXPECT_EQ(eng().settings().GetInt(std::to_string(kId)), 1) << "reset only as the pop starts";
    Frames(2);
    EXPECT_EQ(station.upgradePopCount(), 1);
    EXPECT_EQ(eng().settings().GetInt(std::to_string(kId)), 0);
}

}  // namespace

}  // namespace velmora::testing
