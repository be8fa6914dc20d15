// A level that never ends is stopped at its frame budget and reported as such, never waited on
// for ever: here play hangs because the pause screen stays open (its freeze holds the level's
// clock still), so the level's time never runs out.
#include "bots/bot_play.hpp"

#include <gtest/gtest.h>

#include "bots/bot_policy.hpp"
#include "engine/random/random.hpp"
#include "level/game_controller.hpp"
#include "level/level_scene_test.hpp"

namespace velmora::testing {
namespace {

class BotPlayTest : public LevelSceneTest {};

TEST_F(BotPlayTest, ALevelThatNeverEndsIsStoppedAtItsFrameBudgetAndReported) {
    LoadLevel(3);
    StartPlay();
    ASSERT_EQ(TapName("PauseButton"), engine::TapOutcome::Ui);
    const double remain = game().RemainTime();
    const long long budget = 600;  // frames: ten seconds of real time
    const std::int64_t before = eng().time().frameCount();

    auto bot = MakeBotPolicy(BotPolicyKind::Planner);
    engine::Random random(1, kBotRandomStream);
    const BotPlayOutcome play = PlayRunningLevel(eng(), *bot, random, nullptr, budget);

    EXPECT_FALSE(play.ended);
    EXPECT_FALSE(play.won.has_value());
    EXPECT_EQ(play.error, "the level did not end within its frame budget");
    // It played the whole budget, and no more: the frames stepped are the budget's, give or take
    // the taps of the last look.
    const std::int64_t stepped = eng().time().frameCount() - before;
    EXPECT_GE(stepped, budget);
    EXPECT_LT(stepped, budget + 30);
    EXPECT_DOUBLE_EQ(game().RemainTime(), remain) << "the pause held the level's clock";
    ASSERT_TRUE(play.last.has_value());
    EXPECT_EQ(play.last->phase, "Playing");
}

}  // namespace
}  // namespace velmora::testing
