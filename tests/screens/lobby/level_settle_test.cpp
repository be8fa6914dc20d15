#include "screens/lobby/level_settle.hpp"

#include "core/booted_game.hpp"
#include "data/data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"

namespace velmora::testing {
namespace {

class LevelSettleTest : public BootedGameTest {
protected:
    void SetUp() override { BootToSplash(); }
    LevelDataController& levels() { return *LevelDataController::Instance(eng()); }
    DataController& data() { return *DataController::Instance(eng()); }
    // The win screen leaves `level` won with `coins` to pay; the player has `hearts`.
    void Won(int hotel, int level, int coins, int hearts) {
        levels().latestPassLevel = levels().GetLevelData(hotel, level);
        ASSERT_TRUE(levels().latestPassLevel);
        levels().totalCoinGain = coins;
        data().gameData->heart = hearts;
    }
};

TEST_F(LevelSettleTest, AWinIsPaidOnceAndPlayMovesOnToTheNextLevel) {
    const int coins = data().Coin();
    Won(1, 1, 120, 3);
    EXPECT_TRUE(SettleLastLevel(eng()));
    EXPECT_EQ(data().Coin(), coins + 120);
    EXPECT_EQ(data().Heart(), 4);
    EXPECT_TRUE(levels().IsCompleted(1, 1));
    ASSERT_TRUE(levels().currentLevel);
    EXPECT_EQ(levels().currentLevel->id, 2);
    EXPECT_FALSE(levels().latestPassLevel);
    // Coming back to the menu again pays nothing more.
    EXPECT_FALSE(SettleLastLevel(eng()));
    EXPECT_EQ(data().Coin(), coins + 120);
    EXPECT_EQ(data().Heart(), 4);
}

TEST_F(LevelSettleTest, HeartsStayAtFiveAndNothingIsSettledWithoutAWin) {
    Won(1, 1, 50, DataController::kMaxHearts);
    EXPECT_TRUE(SettleLastLevel(eng()));
    EXPECT_EQ(data().Heart(), DataController::kMaxHearts);
    const int coins = data().Coin();
    levels().totalCoinGain = -9;  // what the lose screen leaves
    EXPECT_FALSE(SettleLastLevel(eng()));
    EXPECT_EQ(data().Coin(), coins);
}

TEST_F(LevelSettleTest, TheMenuSettlesTheLevelJustWon) {
    const int coins = data().Coin();
    Won(1, 1, 75, 2);
    ASSERT_TRUE(SceneController::Instance(eng())->LoadScene("Menu"));
    StepUntil([&] { return SceneSettled("Menu"); });
    EXPECT_EQ(data().Coin(), coins + 75);
    EXPECT_TRUE(levels().IsCompleted(1, 1));
    EXPECT_EQ(levels().currentLevel->id, 2);
}

}  // namespace
}  // namespace velmora::testing
