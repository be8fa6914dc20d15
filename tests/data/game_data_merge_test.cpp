/*
 * Checks how a loaded player record is brought up to date with the game's catalogue, and how a new
 * one is built from it. Each merge test fills a default GameData with just the lists it is about,
 * calls Merge and compares whole lists, so the order of entries counts as much as their values.
 * The last test leaves merging aside and looks at the JSON text: its key order, a round trip and a
 * text with keys left out.
 */
#include <gtest/gtest.h>

#include "data/data_test.hpp"

namespace velmora::testing {
namespace {

// Fixture catalogue items: machines 301 (start level 2), 302 (1); ingredient 201 (1); rooms 101,
// 102.
class GameDataMergeTest : public DataTest {
protected:
    void SetUp() override { BootCatalogue(); }

    // 100 and 200 become heartTimeStamp and firstDayTimeStamp; they differ so that swapped
    // arguments would show.
    GameData NewRecord() {
        return GameData(hotels().hotelsData, levels().levelsData, boosts().Boosts(), 100, 200);
    }
    void Merge(GameData& loaded) {
        loaded.UpdateGamedata(hotels().hotelsData, levels().levelsData, boosts().Boosts());
    }
    static std::vector<int> Ids(const GameData& data) {
        std::vector<int> ids;
        for (const ItemState& s : data.items) {
            ids.push_back(s.id);
        }
        return ids;
    }
};

TEST_F(GameDataMergeTest, NewRecordFollowsTheCatalogue) {
    const GameData fresh = NewRecord();
    EXPECT_EQ(fresh.heart, 5);
    EXPECT_DOUBLE_EQ(fresh.heartTimeStamp, 100);
    EXPECT_DOUBLE_EQ(fresh.firstDayTimeStamp, 200);
    // Machines, then ingredients, then rooms; rooms start at 1, the others at their catalogue
    // level.
    EXPECT_EQ(fresh.items,
              (std::vector<ItemState>{
                  {301, 2, 0}, {302, 1, 0}, {201, 1, 0}, {202, 1, 0}, {101, 1, 0}, {102, 1, 0}}));
    EXPECT_EQ(fresh.boosts, (std::vector<BoostState>{
                                {1000000, 3, true}, {2000000, 3, true}, {3000000, 3, true}}));
    ASSERT_EQ(fresh.levels.size(), 5u);
    EXPECT_EQ(fresh.GetTotalLevel(), 0);
    EXPECT_EQ(fresh.skins, (std::vector<int>{0, 1}));
    EXPECT_TRUE(fresh.tutorialsData.empty());
}

TEST_F(GameDataMergeTest, ItemsKeepHigherSavedLevelsAndGainNewCatalogueItems) {
    GameData loaded;
    // For 201 the saved levels are 2, 1, 3, 3: level 1 loses with its stamp 9, the first 3
    // replaces the 2, and the second 3 replaces the first, which leaves stamp 77.
    loaded.items = {{101, 3, 55.5}, {201, 2, 0}, {201, 1, 9}, {201, 3, 0},
                    {201, 3, 77},   {999, 4, 0}, {301, 1, 3}};
    Merge(loaded);
    // Catalogue order; 302, 202 and 102 were missing and join at their start levels.
    EXPECT_EQ(Ids(loaded), (std::vector<int>{301, 302, 201, 202, 101, 102}));
    EXPECT_EQ(*loaded.GetItem(101),
              (ItemState{101, 3, 55.5}));                     // level 3 and its upgrade stamp kept
    EXPECT_EQ(loaded.GetItem(201)->level, 3);                 // highest of the duplicates
    EXPECT_DOUBLE_EQ(loaded.GetItem(201)->timeStamp, 77);     // a later equal one takes the place
    EXPECT_EQ(*loaded.GetItem(301), (ItemState{301, 2, 0}));  // below the start level: the default
    EXPECT_EQ(loaded.GetItem(302)->level, 1);
    EXPECT_EQ(loaded.GetItem(999), nullptr);  // unknown to the catalogue
}

TEST_F(GameDataMergeTest, LegacyListsMigrateIntoItemsAndEmpty) {
    GameData loaded;
    loaded.machines = {{301, 4, 12}};
    loaded.rooms = {{102, 2, 0}, {888, 5, 0}};
    loaded.ingredients = {{201, 0, 0}};
    // Only three catalogue items have a saved state here, so the other three are appended after
    // them in catalogue order: 302, 202, 101.
    Merge(loaded);
    EXPECT_TRUE(loaded.machines.empty());
    EXPECT_TRUE(loaded.rooms.empty());
    EXPECT_TRUE(loaded.ingredients.empty());
    // Legacy states come first, in machines-rooms-ingredients order; the unknown 888 is dropped and
    // the level-0 ingredient is raised to its start level.
    EXPECT_EQ(loaded.items,
              (std::vector<ItemState>{
                  {301, 4, 12}, {102, 2, 0}, {201, 1, 0}, {302, 1, 0}, {202, 1, 0}, {101, 1, 0}}));
}

TEST_F(GameDataMergeTest, FewerBoostKindsGainTheNewOnesAndKeepOldStock) {
    GameData loaded;
    loaded.boosts = {{2000000, 7, false}};
    Merge(loaded);
    EXPECT_EQ(loaded.boosts, (std::vector<BoostState>{
                                 {1000000, 3, true}, {2000000, 7, false}, {3000000, 3, true}}));

    GameData complete;
    // Three entries, as many as the catalogue has boosts: the list is expected back exactly as it
    // was, with the unknown 42 kept and 2000000 not added.
    complete.boosts = {{3000000, 0, false}, {42, 1, false}, {1000000, 9, false}};
    Merge(complete);
    EXPECT_EQ(complete.boosts,
              (std::vector<BoostState>{{3000000, 0, false}, {42, 1, false}, {1000000, 9, false}}));
}

TEST_F(GameDataMergeTest, LevelsGainNewCatalogueLevelsAndCompletedOnesStayCompleted) {
    GameData loaded;
    // Both levels come twice, once with the completed copy first and once with it second; either
    // way one completed entry remains.
    loaded.levels = {{1, 1, 1}, {1, 2, 0}, {1, 2, 1}, {1, 1, 0}};
    Merge(loaded);
    EXPECT_EQ(loaded.levels,
              (std::vector<LevelState>{{1, 1, 1}, {1, 2, 1}, {1, 3, 0}, {2, 1, 0}, {2, 2, 0}}));

    // More entries than the catalogue has levels: duplicates still merge (a completed copy wins
    // even when it comes second), levels the catalogue no longer has stay.
    GameData larger;
    // Seven entries hold five different levels. These keep the order in which they first appear,
    // and 2_2, the one catalogue level without an entry, goes to the end.
    larger.levels = {{1, 1, 0}, {1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {2, 1, 1}, {3, 1, 0}, {1, 2, 0}};
    Merge(larger);
    EXPECT_EQ(larger.levels,
              (std::vector<LevelState>{
                  {1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {2, 1, 1}, {3, 1, 0}, {2, 2, 0}}));
    EXPECT_TRUE(larger.GetLevel(1, 1)->completed());
    // Four of the six merged entries are completed; 3_1 and 2_2 are open and add nothing.
    EXPECT_EQ(larger.GetTotalLevel(), 4);
}

TEST_F(GameDataMergeTest, StartingSkinsAreAlwaysOwned) {
    GameData loaded;
    // Skin 1 is owned already and is not doubled; 0 is missing and is appended, so the saved order
    // survives.
    loaded.skins = {4, 1};
    Merge(loaded);
    EXPECT_EQ(loaded.skins, (std::vector<int>{4, 1, 0}));
}

TEST_F(GameDataMergeTest, JsonKeepsKeyOrderAndMissingKeysReadAsZero) {
    GameData record = NewRecord();
    // The third argument is in hours and is stored in seconds: 48 becomes 172800.
    record.eventProgresses.push_back(EventProgress(300001, 2, 48, 12.5));
    record.tutorialsData = {3, 4};
    const std::string json = record.ToJson();
    // With its quotes each name matches a whole key only, so "heart" is not found inside
    // heartTimeStamp.
    const char* keys[] = {"\"heart\"",
                          "\"unlimitedHeartDuration\"",
                          "\"coin\"",
                          "\"gem\"",
                          "\"lostCount\"",
                          "\"heartTimeStamp\"",
                          "\"unlimitedHeartTimeStamp\"",
                          "\"firstDayTimeStamp\"",
                          "\"boosts\"",
                          "\"machines\"",
                          "\"ingredients\"",
                          "\"rooms\"",
                          "\"items\"",
                          "\"levels\"",
                          "\"tutorialsData\"",
                          "\"dayPlayed\"",
                          "\"eventProgresses\"",
                          "\"skins\""};
    std::size_t last = 0;
    for (const char* key : keys) {
        const std::size_t at = json.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GE(at, last) << key;
        last = at;
    }
    EXPECT_EQ(GameData::FromJson(json), record);
    EXPECT_EQ(record.eventProgresses[0].lifeTime, 48 * 3600);

    // Missing keys take zero, not the values of a new player: heart reads 0 where NewRecord gives
    // 5, and the boost gets quantity 0 and firstTime false where a new one has 3 and true.
    const GameData sparse = GameData::FromJson(R"({"coin": 7, "boosts": [{"id": 1000000}]})");
    EXPECT_EQ(sparse.heart, 0);
    EXPECT_EQ(sparse.coin, 7);
    EXPECT_EQ(sparse.boosts, (std::vector<BoostState>{{1000000, 0, false}}));
    EXPECT_TRUE(sparse.skins.empty());
}

}  // namespace
}  // namespace velmora::testing
