/*
 * Checks SettleLastLevel, which pays for the last won level: coins go in up to the cap, a spent
 * heart comes back, the level is marked completed and the next one is chosen. Won puts the level
 * controller into the state that a win leaves behind. Settling clears that state, so calling it a
 * second time pays nothing. The controllers are reached through the engine, hence the boot to the
 * splash before each test.
 */
#include "screens/lobby/level_settle.hpp"

#include "core/booted_game.hpp"
#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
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
    void Won(int hotel, int level, int coins, int hearts, bool heartSpent) {
        levels().latestPassLevel = levels().GetLevelData(hotel, level);
        // Stops the setup if the level does not exist, before a null level is made current as
        // well.
        ASSERT_TRUE(levels().latestPassLevel);
        levels().currentLevel = levels().latestPassLevel;
        levels().totalCoinGain = coins;
        levels().heartSpent = heartSpent;
        data().gameData->heart = hearts;
    }
};

// One row of the heart table. The name becomes part of the test's name, so it must consist of
// letters and digits and be unique within the table.
struct SettleCase {
    const char* name;
    int hearts;
    bool heartSpent;
    int expectedHearts;
};

class LevelSettleHearts : public LevelSettleTest,
                          public ::testing::WithParamInterface<SettleCase> {};

TEST_P(LevelSettleHearts, AWinIsPaidOnceAndTheHeartComesBackOnlyWhenOneWasSpent) {
    const SettleCase& c = GetParam();
    const int coins = data().Coin();
    Won(1, 3, 120, c.hearts, c.heartSpent);
    const LevelSettlement settled = SettleLastLevel(eng());
    ASSERT_TRUE(settled.settled());
    EXPECT_EQ(settled.coins, 120);
    // Derived from the row: 3 to 4 means a heart was returned. At the cap 5 stays 5, so it must
    // report false even though a heart had been spent.
    EXPECT_EQ(settled.heartReturned, c.expectedHearts != c.hearts);
    EXPECT_EQ(data().Coin(), coins + 120);
    EXPECT_EQ(data().Heart(), c.expectedHearts);
    EXPECT_TRUE(levels().IsCompleted(1, 3));
    ASSERT_TRUE(levels().currentLevel);
    EXPECT_EQ(levels().currentLevel->id, 1);  // levels 1 and 2 are still open
    EXPECT_FALSE(levels().latestPassLevel);
    EXPECT_FALSE(levels().heartSpent);
    // Hotel 1 still has open levels, so the hotel on show does not move.
    EXPECT_EQ(levels().worldIndex, 1);
    // Coming back to the lobby again pays nothing more.
    EXPECT_FALSE(SettleLastLevel(eng()).settled());
    EXPECT_EQ(data().Coin(), coins + 120);
    EXPECT_EQ(data().Heart(), c.expectedHearts);
}

// The rows cover a heart given back, one that the cap of 5 swallows, and two wins for which none
// was spent, where the count must stay put even at 0.
INSTANTIATE_TEST_SUITE_P(Hearts, LevelSettleHearts,
                         ::testing::Values(SettleCase{"Spent", 3, true, 4},
                                           SettleCase{"SpentAtTheCap", 5, true, 5},
                                           SettleCase{"DirectLoadOrUnlimited", 3, false, 3},
                                           SettleCase{"NoneSpentAtZero", 0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSettleTest, CoinsAreCountedWideAndCappedAndALossPaysNothing) {
    // There is room for 10 of the 100 coins. The settlement must report the 10 really added, not
    // the 100 won.
    data().gameData->coin = DataController::kMaxCurrency - 10;
    Won(1, 1, 100, 2, true);
    const LevelSettlement settled = SettleLastLevel(eng());
    EXPECT_EQ(data().Coin(), DataController::kMaxCurrency);
    EXPECT_EQ(settled.coins, 10);
    EXPECT_EQ(levels().currentLevel->id, 2);

    data().gameData->coin = 500;
    levels().totalCoinGain = -9;  // what the lose screen leaves
    // heartSpent is set again without a new win: the settling above has used up latestPassLevel,
    // so this flag alone must not bring a heart back.
    levels().heartSpent = true;
    EXPECT_FALSE(SettleLastLevel(eng()).settled());
    EXPECT_EQ(data().Coin(), 500);
    // The 3 is the 2 set by Won plus the heart returned for the win; the loss adds nothing to it.
    EXPECT_EQ(data().Heart(), 3);
}

TEST_F(LevelSettleTest, TheLastRequiredLevelMovesPlayOnToTheNextHotel) {
    const int requirement = HotelDataController::Instance(eng())->GetHotelDataById(1)->requirement;
    // Marks all the required levels but the last one, so the win settled below is what completes
    // the hotel.
    for (int id = 1; id < requirement; ++id) {
        data().GetLevelById(1, id)->level = 1;
    }
    Won(1, requirement, 300, 4, true);
    const LevelSettlement settled = SettleLastLevel(eng());
    ASSERT_TRUE(settled.next);
    EXPECT_EQ(settled.next->chapter, 2);
    EXPECT_EQ(settled.next->id, 1);
    // The requirement - 1 levels marked above plus the one just won.
    EXPECT_EQ(settled.totalPassed, requirement);
    // The hotel on show stays the one just completed until the lobby moves.
    EXPECT_EQ(levels().worldIndex, 1);
}

}  // namespace
}  // namespace velmora::testing
