#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "bots/bot_batch.hpp"
#include "bots/bot_runner.hpp"
#include "common/run_velmora.hpp"
#include "common/test_game.hpp"

namespace velmora {
namespace {

BotLevelRun LevelRun(int level, BotPolicyKind policy, std::uint64_t seed) {
    BotLevelRun run;
    run.hotel = 1;
    run.level = level;
    run.policy = policy;
    run.seed = seed;
    return run;
}

// The third level needs the croissant oven as well as the coffee and the rooms: the planner has
// to fetch, check in, serve, clean and check out to win it; a player who does nothing loses it.
TEST(BotRunnerTest, PlannerWinsAnEarlyLevelAndTheIdleBotLosesIt) {
    const BotLevelResult planner = PlayLevelWithBot(LevelRun(3, BotPolicyKind::Planner, 1));
    ASSERT_TRUE(planner.finished) << planner.error;
    EXPECT_TRUE(planner.won);
    EXPECT_GE(planner.objectiveGain, planner.objective);
    EXPECT_GT(planner.taps, 10);
    EXPECT_EQ(planner.guestsLost, 0);

    const BotLevelResult idle = PlayLevelWithBot(LevelRun(3, BotPolicyKind::Idle, 1));
    ASSERT_TRUE(idle.finished) << idle.error;
    EXPECT_FALSE(idle.won);
    EXPECT_EQ(idle.taps, 0);
    EXPECT_LT(idle.objectiveGain, idle.objective);
}

void ExpectSame(const BotLevelResult& a, const BotLevelResult& b) {
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.won, b.won);
    EXPECT_EQ(a.objectiveGain, b.objectiveGain);
    EXPECT_EQ(a.coins, b.coins);
    EXPECT_EQ(a.likes, b.likes);
    EXPECT_EQ(a.happy, b.happy);
    EXPECT_EQ(a.guestsLost, b.guestsLost);
    EXPECT_EQ(a.thrown, b.thrown);
    EXPECT_EQ(a.taps, b.taps);
    EXPECT_DOUBLE_EQ(a.playedSeconds, b.playedSeconds);
}

// Each run has an engine of its own, so the results are the same whatever the number of workers,
// and they come back in the order the runs were asked for.
TEST(BotRunnerTest, SameSeedsGiveTheSameResultsWithOneOrSeveralWorkers) {
    const std::vector<BotLevelRun> runs{LevelRun(2, BotPolicyKind::Random, 1),
                                        LevelRun(2, BotPolicyKind::Random, 2),
                                        LevelRun(4, BotPolicyKind::Planner, 3)};
    const auto one = PlayLevelsWithBots(runs, 1);
    const auto three = PlayLevelsWithBots(runs, 3);
    ASSERT_EQ(one.size(), runs.size());
    ASSERT_EQ(three.size(), runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(one[i].finished) << one[i].error;
        ExpectSame(one[i], three[i]);
    }
}

// A bot's play is a session like a player's: recorded, it replays in a fresh game to the same
// state hashes, checkpoint after checkpoint, up to the end.
TEST(BotRunnerTest, ARecordedBotPlayReplaysToTheSameStateHashes) {
    testing::TempDir dir;
    BotLevelRun run = LevelRun(2, BotPolicyKind::Planner, 4);
    run.recordFile = dir.path() / "bot.replay";
    const BotLevelResult result = PlayLevelWithBot(run);
    ASSERT_TRUE(result.finished) << result.error;
    ASSERT_TRUE(std::filesystem::exists(run.recordFile));

    const auto replayed = testing::RunVelmora(
        "--headless --replay " + testing::Quoted(run.recordFile), "", dir.path());
    EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.err;
    const auto answer = nlohmann::json::parse(replayed.out);
    EXPECT_TRUE(answer["ok"]);
    EXPECT_GT(answer["checkpoints"].get<int>(), 10);
}

TEST(BotRunnerTest, SummaryGroupsSeedsByLevel) {
    std::vector<BotLevelResult> results(3);
    results[0] = {1, 2, 1, true, true, "", 10, 12, 40};
    results[1] = {1, 2, 2, false, true, "", 10, 6, 20};
    results[2] = {1, 3, 1, false, false, "stuck", 10, 0, 0};
    const auto summary = SummariseBotResults(results, BotPolicyKind::Planner);
    ASSERT_EQ(summary.size(), 2u);
    EXPECT_EQ(summary[0].level, 2);
    EXPECT_EQ(summary[0].seeds, 2);
    EXPECT_EQ(summary[0].wins, 1);
    EXPECT_DOUBLE_EQ(summary[0].objectiveGain, 9);
    EXPECT_DOUBLE_EQ(summary[0].coins, 30);
    EXPECT_EQ(summary[1].unfinished, 1);
    EXPECT_EQ(summary[1].error, "stuck");
}

}  // namespace
}  // namespace velmora
