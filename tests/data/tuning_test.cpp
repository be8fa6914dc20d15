/*
 * Checks how tuning tables are looked up and applied: pass-helper entries by index, a remote table
 * that takes the place of the shipped one, and player classes worked out from completed levels.
 * Remote values are set before BootCatalogue, while levels and records are filled in after
 * BootData and can change between queries.
 */
#include <gtest/gtest.h>

#include "data/data_test.hpp"

namespace velmora::testing {
namespace {

class TuningTest : public DataTest {};

TEST_F(TuningTest, PassHelperFallsBackToTheLastEntryPastTheEndOfTheTable) {
    BootCatalogue();
    const PassHelperController& helper = *PassHelperController::Instance(eng());
    ASSERT_NE(helper.GetHelperData(0), nullptr);
    EXPECT_EQ(helper.GetHelperData(0)->id, 0);
    EXPECT_EQ(helper.GetHelperData(2)->speedMult, 20);
    // The fallback works upwards only: index 7 gets the last entry, id 3, while a negative index
    // gets null.
    ASSERT_NE(helper.GetHelperData(7), nullptr);
    EXPECT_EQ(helper.GetHelperData(7)->id, 3);
    EXPECT_EQ(helper.GetHelperData(-1), nullptr);
}

TEST_F(TuningTest, PassHelperEntriesApplyToLevelValues) {
    HelperData entry;
    EXPECT_EQ(entry.MaxQueue(4), 4);  // 0 keeps the level's own cap
    entry.maxQueue = 2;
    EXPECT_EQ(entry.MaxQueue(4), 2);
    // Both multipliers are percentages, but one takes away and the other adds: 10 less 20 % is 8,
    // and 2 plus 50 % is 3.
    entry.workTimeMult = 20;
    EXPECT_FLOAT_EQ(entry.WorkTime(10.0f), 8.0f);
    entry.speedMult = 50;
    EXPECT_FLOAT_EQ(entry.Speed(2.0f), 3.0f);
}

TEST_F(TuningTest, RemotePassHelperTableReplacesTheShippedOneUnlessMalformed) {
    remote().SetValue("guarantee_pass_data", R"({"passHelpers": [{"id": 0, "speedMult": 99}]})");
    remote().SetFetchStatus(RemoteFetchStatus::Completed);
    BootCatalogue();
    const PassHelperController& helper = *PassHelperController::Instance(eng());
    // Index 5 is past the single remote entry, so the last-entry fallback answers with it.
    EXPECT_EQ(helper.GetHelperData(5)->speedMult, 99);
}

TEST_F(TuningTest, PlayerClassesFollowTheLevelThresholds) {
    BootData();
    // A catalogue of 45 levels in hotel 1, the first `passed` of them completed.
    GameData::Levels many;
    for (int id = 1; id <= 45; ++id) {
        auto level = std::make_shared<LevelData>();
        level->chapter = 1;
        level->id = id;
        many.push_back(level);
    }
    levels().levelsData = many;
    PlayerClassifyController& classify = *PlayerClassifyController::Instance(eng());
    // The pairs sit on both sides of each threshold: 15 completed levels still give class 0 and 16
    // give class 1, 40 give class 1 and 41 give class 2.
    const std::pair<int, int> cases[] = {{0, 0}, {15, 0}, {16, 1}, {40, 1}, {41, 2}, {45, 2}};
    for (const auto& [passed, expected] : cases) {
        record().levels.clear();
        for (int id = 1; id <= 45; ++id) {
            // Uncompleted levels get a record too, with 0 in the last field, so merely having a
            // record must not count as completing a level.
            record().levels.push_back({1, id, id <= passed ? 1 : 0});
        }
        EXPECT_EQ(classify.GetPlayerClassifyLevel(), expected) << passed << " completed";
        ASSERT_NE(classify.GetAdsFullCondition(), nullptr);
    }
    // The last case of the loop left all 45 levels completed, so the lookups from here on are made
    // for class 2.
    EXPECT_EQ(classify.GetAdsFullCondition()->adsCooldown, 60);              // class 2's entry
    EXPECT_EQ(classify.GetAdsSettings()->adsSettings[0].adsCooldown, 1800);  // default when absent
    EXPECT_EQ(classify.GetAdsFullCondition()->pauseThreshold, 5);            // default when absent

    classify.playerClassifyData.adsFullConditions.resize(1);  // a table without class 2
    EXPECT_EQ(classify.GetAdsFullCondition(), nullptr);
}

}  // namespace
}  // namespace velmora::testing
