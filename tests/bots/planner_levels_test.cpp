// The content stays fair on a sample of each hotel's levels: the planner, playing through taps
// alone, wins them, and a player who does nothing loses them. Each hotel's sample brings that
// hotel's own stations (the gate and the taxi stand, the fire with its logs and the stall, the
// garden and the float storage); the twentieth level, the busy finale that opens the next hotel,
// keeps all three conditions. A player tapping at random loses a level of each hotel that
// has no condition to end it early, so that only its target stands between it and a win.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bots/bot_batch.hpp"
#include "bots/bot_runner.hpp"

namespace velmora {
namespace {

struct HotelSample {
    int hotel;
    std::vector<int> levels;
    int randomLevel;  // a level without conditions, played to its end by the random tapper
};

void PrintTo(const HotelSample& sample, std::ostream* out) {
    *out << "hotel " << sample.hotel;
}

class PlannerLevelsTest : public ::testing::TestWithParam<HotelSample> {};

TEST_P(PlannerLevelsTest, PlannerWinsTheSampleAndTheIdleBotLosesIt) {
    const HotelSample& sample = GetParam();
    std::vector<BotLevelRun> runs;
    for (int level : sample.levels) {
        for (BotPolicyKind policy : {BotPolicyKind::Planner, BotPolicyKind::Idle}) {
            BotLevelRun run;
            run.hotel = sample.hotel;
            run.level = level;
            run.policy = policy;
            run.seed = 1;
            runs.push_back(run);
        }
    }
    const std::vector<BotLevelResult> results = PlayLevelsWithBots(runs, 4);
    ASSERT_EQ(results.size(), runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const BotLevelResult& r = results[i];
        SCOPED_TRACE("level " + std::to_string(sample.hotel) + "_" + std::to_string(r.level) +
                     (runs[i].policy == BotPolicyKind::Planner ? " planner" : " idle"));
        ASSERT_TRUE(r.finished) << r.error;
        if (runs[i].policy == BotPolicyKind::Planner) {
            EXPECT_TRUE(r.won);
            EXPECT_GE(r.objectiveGain, r.objective);
            EXPECT_GT(r.coins, 0);
            EXPECT_GT(r.taps, 10);
        } else {
            EXPECT_FALSE(r.won);
            EXPECT_LT(r.objectiveGain, r.objective);
            EXPECT_EQ(r.taps, 0);
        }
    }
}

TEST_P(PlannerLevelsTest, RandomTapperLosesALevelWithoutConditions) {
    const HotelSample& sample = GetParam();
    std::vector<BotLevelRun> runs;
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        BotLevelRun run;
        run.hotel = sample.hotel;
        run.level = sample.randomLevel;
        run.policy = BotPolicyKind::Random;
        run.seed = seed;
        runs.push_back(run);
    }
    const std::vector<BotLevelResult> results = PlayLevelsWithBots(runs, 3);
    ASSERT_EQ(results.size(), runs.size());
    for (const BotLevelResult& r : results) {
        SCOPED_TRACE("level " + std::to_string(sample.hotel) + "_" + std::to_string(r.level) +
                     " random seed " + std::to_string(r.seed));
        ASSERT_TRUE(r.finished) << r.error;
        EXPECT_GT(r.taps, 10);  // it played, and lost on its own taps
        EXPECT_FALSE(r.won);
        EXPECT_LT(r.objectiveGain, r.objective);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hotels, PlannerLevelsTest,
    ::testing::Values(HotelSample{1, {5, 12, 20}, 5}, HotelSample{2, {9, 12, 20}, 7},
                      HotelSample{3, {3, 13, 20}, 13}, HotelSample{4, {8, 12, 20}, 8}),
    [](const auto& info) { return "Hotel" + std::to_string(info.param.hotel); });

}  // namespace
}  // namespace velmora
