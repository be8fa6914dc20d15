/*
 * Takes a player record through the two fixture hotels and checks which level comes next, when the
 * following hotel opens and which boosts are unlocked on the way. Each test sets progress with
 * CompleteLevels and then asks the level and boost controllers again, whose answers must follow
 * the new progress.
 */
#include <gtest/gtest.h>

#include "data/data_test.hpp"

namespace velmora::testing {
namespace {

// Fixture catalogue: hotel 1 (requirement 2) with levels 1..3, hotel 2 (requirement 10) with 1..2.
class ProgressionTest : public DataTest {
protected:
    void SetUp() override { BootData(); }

    // Turns a level into a comparable (hotel, level) pair. A null level becomes (-1, -1), so a
    // failed lookup shows as a mismatch and is not dereferenced.
    static std::pair<int, int> Key(const LevelDataController::LevelPtr& level) {
        return level ? std::make_pair(level->chapter, level->id) : std::make_pair(-1, -1);
    }
};

TEST_F(ProgressionTest, NewPlayerStartsAtTheFirstLevel) {
    EXPECT_EQ(Key(levels().GetLatestLevel()), std::make_pair(1, 1));
    EXPECT_EQ(Key(levels().currentLevel), std::make_pair(1, 1));  // set when the save loaded
    EXPECT_EQ(levels().GetCurrentTotalPassedLevel(), 0);
    EXPECT_EQ(levels().GetTotalHotelLevels(1), 3);
    EXPECT_EQ(levels().GetTotalHotelLevels(2), 2);
    EXPECT_EQ(Key(levels().GetMaxLevelData()), std::make_pair(2, 2));
}

TEST_F(ProgressionTest, EveryLevelCompletedGivesTheLastLevelOfTheHighestHotel) {
    CompleteLevels(1, 3);
    CompleteLevels(2, 2);
    EXPECT_EQ(Key(levels().GetLatestLevel()), std::make_pair(2, 2));
    EXPECT_EQ(Key(levels().GetLatestLevelByHotel(1)), std::make_pair(1, 3));
    EXPECT_EQ(levels().GetCurrentTotalPassedLevel(), 5);
    // Nothing is open in either hotel, so the search ends at the last level of the last hotel.
    EXPECT_EQ(Key(levels().GetNextIncompletedLevel(1, true)), std::make_pair(2, 2));
}

TEST_F(ProgressionTest, NextHotelOpensOnlyOnceTheRequirementIsMet) {
    // One completed level against a requirement of 2 keeps hotel 2 closed; the second one opens
    // it.
    CompleteLevels(1, 1);
    EXPECT_FALSE(levels().IsReadyToChangeWorld(1));
    EXPECT_EQ(Key(levels().GetLatestLevel()), std::make_pair(1, 2));
    CompleteLevels(1, 2);
    EXPECT_TRUE(levels().IsReadyToChangeWorld(1));
    // Requirement met: the next level is in hotel 2 although 1_3 is still open.
    EXPECT_EQ(Key(levels().GetLatestLevel()), std::make_pair(2, 1));
    // Asked per hotel, the answer stays inside hotel 1, where 1_3 is the first open level.
    EXPECT_EQ(Key(levels().GetLatestLevelByHotel(1)), std::make_pair(1, 3));
    EXPECT_EQ(levels().GetLatestLevelDoneByHotel(1), 2);
    EXPECT_FALSE(levels().IsReadyToChangeWorld(2));  // requirement 10 by default
}

TEST_F(ProgressionTest, NextIncompletedLevelOfACompletedHotelSkipsHotelsAlreadyStarted) {
    CompleteLevels(1, 3);
    EXPECT_EQ(Key(levels().GetNextIncompletedLevel(1, true)), std::make_pair(2, 1));
    CompleteLevels(2, 1);
    // Hotel 2 already started: no hotel 3, so its first open level.
    EXPECT_EQ(Key(levels().GetNextIncompletedLevel(1, true)), std::make_pair(2, 2));
    EXPECT_EQ(Key(levels().GetNextIncompletedLevel(1, false)), std::make_pair(2, 2));
    // Sets the progress of hotel 1 back to one completed level: with 1_2 open again the search no
    // longer has to leave the hotel.
    CompleteLevels(1, 1);
    EXPECT_EQ(Key(levels().GetNextIncompletedLevel(1, false)), std::make_pair(1, 2));
}

TEST_F(ProgressionTest, BoostInHotel2StaysLockedWhileTheNextLevelIsInHotel1) {
    const int doubleCoin = static_cast<int>(BoostType::DoubleCoin);  // unlock "2_1"
    const int moveSpeed = static_cast<int>(BoostType::MoveSpeed);    // unlock "1_2"
    EXPECT_FALSE(boosts().IsBoostUnlocked(moveSpeed));
    // Completing 1_1 makes 1_2 the next level, and that is enough for an unlock at 1_2; the level
    // need not be completed itself.
    CompleteLevels(1, 1);
    EXPECT_TRUE(boosts().IsBoostUnlocked(moveSpeed));
    EXPECT_FALSE(boosts().IsBoostUnlocked(doubleCoin));
    ASSERT_EQ(boosts().UnlockedBoosts().size(), 1u);
    EXPECT_EQ(boosts().UnlockedBoosts()[0].id, BoostType::MoveSpeed);
    CompleteLevels(1, 2);  // next level 2_1
    EXPECT_TRUE(boosts().IsBoostUnlocked(doubleCoin));
    EXPECT_FALSE(
        boosts().IsBoostUnlocked(static_cast<int>(BoostType::Candy)));  // not in the catalogue
}

TEST_F(ProgressionTest, BoostUnlockMessageNamesLevelAndHotel) {
    EXPECT_EQ(boosts().GetBoostUnlockMessage(static_cast<int>(BoostType::DoubleCoin)),
              "Unlock at Level 1 of Cliff Lodge.");
    // The template's {0} is filled with the level number and {1} with the hotel's name.
    boosts().SetLocalize([](const std::string& key, const std::string&) {
        return key == "boost_unlock_message" ? std::string("Niveau {0} – {1}") : std::string();
    });
    EXPECT_EQ(boosts().GetBoostUnlockMessage(static_cast<int>(BoostType::WorkSpeed)),
              "Niveau 3 – Harbour House");
}

}  // namespace
}  // namespace velmora::testing
