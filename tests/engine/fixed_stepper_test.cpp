#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/time/fixed_stepper.hpp"

namespace velmora::testing {
namespace {

using engine::FixedStepper;
using engine::Micros;
using engine::TickMicros;

TEST(TickMicros, SixtyTicksAreExactlyOneSecondAndMatchTheEngine) {
    Micros sum = 0;
    for (std::int64_t k = 0; k < 600; ++k) {
        const Micros tick = TickMicros(k);
        EXPECT_TRUE(tick == 16666 || tick == 16667) << k;
        EXPECT_EQ(tick, engine::Engine::FrameMicros(k));
        sum += tick;
        if ((k + 1) % 60 == 0) {
            EXPECT_EQ(sum, (k + 1) / 60 * engine::kMicrosPerSecond) << k;
        }
    }
}

struct FeedCase {
    const char* name;
    std::vector<Micros> measured;  // real time of each drawn frame, µs
    std::vector<int> ticks;        // ticks due after each
    Micros pending;                // real time carried at the end, µs
};

class FixedStepperFeed : public ::testing::TestWithParam<FeedCase> {};

TEST_P(FixedStepperFeed, RunsTheTicksThatAreDueAndKeepsTheRemainder) {
    const FeedCase& c = GetParam();
    FixedStepper stepper;
    engine::ScopedLogCapture log(engine::LogLevel::Warning);
    std::vector<int> ticks;
    for (Micros m : c.measured) {
        ticks.push_back(stepper.Advance(m));
    }
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(stepper.pendingMicros(), c.pending);
    EXPECT_EQ(stepper.droppedTicks(), 0);
    EXPECT_TRUE(log.lines().empty()) << "nothing was dropped, nothing to say";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FixedStepperFeed,
    ::testing::Values(
        // Ticks 0, 1, 2 last 16666, 16667 and 16667 µs.
        FeedCase{"FastFramesWaitForAWholeTick", {10000, 10000, 10000, 10000}, {0, 1, 0, 1}, 6667},
        FeedCase{
            "ATickIsDueOnlyOnceItsLastMicrosecondHasPassed", {16665, 1, 16666, 1}, {0, 1, 0, 1}, 0},
        FeedCase{"SlowFramesRunSeveralTicks", {50000, 40000}, {3, 2}, 6667},
        FeedCase{"AClockThatStepsBackCountsAsNoTime", {-5000, 16666}, {0, 1}, 0},
        FeedCase{"TheBoundItselfIsRunWhole", {83333}, {5}, 0}),
    [](const ::testing::TestParamInfo<FeedCase>& info) { return std::string(info.param.name); });

TEST(FixedStepper, AfterAStallRunsTheBoundDropsTheSurplusAndLogsIt) {
    FixedStepper stepper(0, 5);
    engine::ScopedLogCapture log(engine::LogLevel::Warning);
    EXPECT_EQ(stepper.Advance(20000), 1);
    EXPECT_TRUE(log.lines().empty());
    // 1.01 s more: 5 ticks run at once, the other whole ticks are dropped, the rest is kept.
    EXPECT_EQ(stepper.Advance(1'010'000), 5);
    EXPECT_EQ(stepper.nextTick(), 6);
    EXPECT_EQ(stepper.droppedTicks(), 55);
    EXPECT_LT(stepper.pendingMicros(), TickMicros(stepper.nextTick()));
    Micros ran = 0;
    for (std::int64_t k = 0; k < 6; ++k) {
        ran += TickMicros(k);
    }
    EXPECT_EQ(ran + stepper.droppedMicros() + stepper.pendingMicros(), 1'030'000)
        << "every measured microsecond was run, dropped or kept";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("dropped 55 ticks")) << log.lines().front();
    // Back to a normal pace: one tick a frame again, nothing more dropped.
    const Micros carried = stepper.pendingMicros();
    EXPECT_EQ(stepper.Advance(TickMicros(6) - carried), 1);
    EXPECT_EQ(stepper.pendingMicros(), 0);
    EXPECT_EQ(stepper.droppedTicks(), 55);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(FixedStepper, AMachineThatKeepsFallingBehindLogsAtMostOnceASecond) {
    FixedStepper stepper(0, 5);
    engine::ScopedLogCapture log(engine::LogLevel::Warning);
    int ran = 0;
    // 20 frames of 150 ms (9 ticks' worth each): 3 s of real time.
    for (int i = 0; i < 20; ++i) {
        ran += stepper.Advance(150'000);
    }
    EXPECT_EQ(ran, 100) << "five ticks a frame, never more";
    EXPECT_GE(stepper.droppedTicks(), 20 * 3);
    // Lines at 0.15 s, 1.2 s and 2.25 s; the drops between are summed into the next line.
    EXPECT_EQ(log.lines().size(), 3u);
}

}  // namespace
}  // namespace velmora::testing
