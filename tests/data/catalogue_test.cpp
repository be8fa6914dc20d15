/*
 * Checks how the catalogue of hotels, levels and boosts is loaded, overridden and queried. Shipped
 * documents are parsed first, and remote values, which a test must set before booting, may replace
 * an entry that already exists but cannot add one. A remote document that does not parse is logged
 * and the shipped one stays in use, whereas a parser called directly throws an error with the
 * document name and position. The later cases cover upgrade recommendations, which combine
 * catalogue entries with the saved item levels.
 */
#include <gtest/gtest.h>

#include "data/catalogue_json.hpp"
#include "data/content_error.hpp"
#include "data/data_test.hpp"
#include "data/upgrade_recommend.hpp"
#include "engine/log/log.hpp"

namespace velmora::testing {
namespace {

class CatalogueTest : public DataTest {};

TEST_F(CatalogueTest, HotelsLoadWithOwnerIdsAndDefaults) {
    BootCatalogue();
    ASSERT_EQ(hotels().hotelsData.size(), 2u);
    EXPECT_EQ(hotels().hotelsData[0].requirement, 2);
    // hotel_2 has no "requirement" key.
    EXPECT_EQ(hotels().hotelsData[1].requirement, 10);
    // hotelId comes from the owning hotel whatever the document says (the kettle claims 9).
    const MachineData* kettle = hotels().GetMachineDataById(301);
    ASSERT_NE(kettle, nullptr);
    EXPECT_EQ(kettle->hotelId, 1);
    EXPECT_EQ(hotels().GetMachineDataById(302)->hotelId, 2);
    // Absent keys keep the record defaults.
    EXPECT_EQ(hotels().GetRoomDataById(101)->level, 1);
    // With no activeTimes in its document, the machine gets five zeros, not an empty list.
    EXPECT_EQ(hotels().GetMachineDataById(302)->activeTimes, (std::vector<float>{0, 0, 0, 0, 0}));
    EXPECT_EQ(hotels().roomsData.size(), 2u);
    EXPECT_EQ(hotels().ingredientsData.size(), 2u);
    EXPECT_EQ(hotels().GetItemDataById(201)->name, "Tea");
    // Lookups with an unknown id return null, so callers have to check before they use the result.
    EXPECT_EQ(hotels().GetItemDataById(999), nullptr);
    EXPECT_EQ(hotels().GetHotelDataById(3), nullptr);
}

TEST_F(CatalogueTest, JsonRoundTripKeepsDeclaredKeyOrder) {
    BootCatalogue();
    const std::string text = CatalogueJson::Write(hotels().hotelsData[0]);
    // Comparing text positions pins the order in which keys are written. Writing the parsed copy
    // again must give the same text, so nothing is lost or reordered on the way.
    EXPECT_LT(text.find("\"id\""), text.find("\"requirement\""));
    EXPECT_LT(text.find("\"requirement\""), text.find("\"hotelName\""));
    EXPECT_LT(text.find("\"rooms\""), text.find("\"ingredients\""));
    EXPECT_LT(text.find("\"ingredients\""), text.find("\"machines\""));
    const HotelData again = CatalogueJson::ParseHotel(text, "copy");
    EXPECT_EQ(CatalogueJson::Write(again), text);

    const LevelData& level = *levels().GetLevelData(1, 2);
    const LevelData levelAgain = CatalogueJson::ParseLevel(CatalogueJson::Write(level), "copy");
    EXPECT_EQ(levelAgain.limitTime, 70);
    EXPECT_EQ(levelAgain.maxQueueCount, 4);  // default: absent from the document
    ASSERT_EQ(levelAgain.customers.size(), 2u);
    EXPECT_FLOAT_EQ(levelAgain.customers[1].appearDelay, 5.0f);  // default
}

TEST_F(CatalogueTest, RemoteLevelReplacesAShippedLevelWholesaleAndAddsNothingNew) {
    remote().SetValue("level_1_2",
                      R"({"chapter": 1, "id": 2, "limitTime": 999, "suffix": "_remote"})");
    // No shipped level has chapter 9 and id 9, so this value is dropped and the count stays at
    // five.
    remote().SetValue("level_9_9", R"({"chapter": 9, "id": 9, "limitTime": 5})");
    // The body names level 3 of chapter 1, but the key lacks the "level_" prefix, so that level
    // keeps its limit of 80.
    remote().SetValue("other_key", R"({"chapter": 1, "id": 3, "limitTime": 1})");
    remote().SetFetchStatus(RemoteFetchStatus::Completed);
    BootCatalogue();
    ASSERT_EQ(levels().levelsData.size(), 5u);
    const auto replaced = levels().GetLevelData(1, 2);
    EXPECT_EQ(replaced->limitTime, 999);
    EXPECT_EQ(replaced->suffix, "_remote");
    // Wholesale: fields the remote value leaves out take the defaults, not the shipped values.
    EXPECT_TRUE(replaced->customers.empty());
    EXPECT_FLOAT_EQ(replaced->orderInterval, 0.0f);
    EXPECT_EQ(levels().GetLevelData(9, 9), nullptr);
    EXPECT_EQ(levels().GetLevelData(1, 3)->limitTime, 80);  // key without "level_"
}

TEST_F(CatalogueTest, RemoteValuesAreIgnoredUntilFetchedOrInTestMode) {
    remote().SetValue("level_1_1", R"({"chapter": 1, "id": 1, "limitTime": 1})");
    remote().SetValue("hotel_1", R"({"id": 1, "hotelName": "Remote Inn"})");
    remote().SetFetchStatus(RemoteFetchStatus::Completed);
    // The fetch is reported as completed, so test mode alone is what keeps the remote values out
    // here.
    remote().SetTestMode(true);
    BootCatalogue();
    EXPECT_EQ(levels().GetLevelData(1, 1)->limitTime, 60);
    EXPECT_EQ(hotels().GetHotelDataById(1)->hotelName, "Harbour House");
}

TEST_F(CatalogueTest, RemoteHotelReplacesShippedOne) {
    remote().SetValue("hotel_1", R"({"id": 1, "hotelName": "Remote Inn", "sceneName": "Hotel_1"})");
    // Hotels follow the same rule as levels: an id that was not shipped is ignored.
    remote().SetValue("hotel_3", R"({"id": 3, "hotelName": "Never shipped"})");
    remote().SetFetchStatus(RemoteFetchStatus::Completed);
    BootCatalogue();
    ASSERT_EQ(hotels().hotelsData.size(), 2u);
    EXPECT_EQ(hotels().GetHotelDataById(1)->hotelName, "Remote Inn");
    EXPECT_EQ(hotels().GetHotelDataById(3), nullptr);
}

TEST_F(CatalogueTest, MalformedRemoteDocumentsAreLoggedAndTheShippedOnesUsed) {
    remote().SetValue("hotel_1", R"({"id": 1, "hotelName": )");
    // This document is valid JSON, but the id is text where a number belongs. The error therefore
    // names the field as /boosts/0/id, while the other two documents break off in their syntax.
    remote().SetValue("boost_data", R"({"boosts": [{"id": "fast"}]})");
    remote().SetValue("level_1_1", R"({"chapter": 1, "id": 1, "limitTime": [})");
    remote().SetFetchStatus(RemoteFetchStatus::Completed);
    engine::ScopedLogCapture log(engine::LogLevel::Error);
    BootCatalogue();
    // Each kind of document falls back separately, and booting goes on past all three errors.
    EXPECT_EQ(hotels().GetHotelDataById(1)->hotelName, "Harbour House");
    EXPECT_EQ(boosts().Boosts().size(), 3u);
    EXPECT_EQ(levels().GetLevelData(1, 1)->limitTime, 60);
    EXPECT_TRUE(log.Contains("remote:hotel_1"));
    EXPECT_TRUE(log.Contains("remote:boost_data"));
    EXPECT_TRUE(log.Contains("/boosts/0/id"));
    EXPECT_TRUE(log.Contains("remote level \"level_1_1\""));
}

TEST(CatalogueJsonTest, MalformedShippedDocumentNamesDocumentAndPosition) {
    try {
        // Broken syntax is reported by line and column. In the third line the 5 stands in column
        // 21 and the first comma in column 22, so the error is at 23.
        CatalogueJson::ParseHotel("{\n  \"id\": 1,\n  \"rooms\": [ {\"id\": 5,, } ]\n}",
                                  "HotelsData/hotel_9");
        FAIL() << "no ContentError";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.document(), "HotelsData/hotel_9");
        EXPECT_EQ(error.position(), "line 3, column 23");  // the second comma
        EXPECT_NE(std::string(error.what()).find("HotelsData/hotel_9"), std::string::npos);
    }
    try {
        // This text is valid JSON, so the error gives the path to the value instead: 1.5 is
        // refused for a whole-number field, not cut to 1.
        CatalogueJson::ParseLevel(R"({"chapter": 1, "customers": [{"roomId": 1.5}]})",
                                  "LevelsData/level_1_1");
        FAIL() << "no ContentError";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.document(), "LevelsData/level_1_1");
        EXPECT_EQ(error.position(), "/customers/0/roomId");
    }
    // The top level must be an object, not a list.
    EXPECT_THROW(CatalogueJson::ParseBoosts("[1, 2]", "boost_data"), ContentError);
    // 3000000000 is above 2147483647, the largest 32-bit signed integer, and is refused instead of
    // wrapping round.
    EXPECT_THROW(CatalogueJson::ParseLevel(R"({"id": 3000000000})", "x"), ContentError);
}

TEST_F(CatalogueTest,
       UpgradeProgressMatchesTheLevelExactlyWhileRecommendLevelTakesEveryEarlierEntry) {
    BootData();
    // Recommendations: 1_101_2, 2_101_3, 2_201_2, 3_301_4. Saved: room 101 at 1, tea 201 at 1,
    // kettle 301 at 2.
    EXPECT_EQ(hotels().GetUpgradeProgress(1, 1), std::make_optional(std::make_pair(101, 2)));
    EXPECT_EQ(hotels().GetUpgradeProgress(1, 2), std::make_optional(std::make_pair(101, 3)));
    EXPECT_EQ(hotels().GetUpgradeProgress(1, 4), std::nullopt);  // no entry for level 4 itself
    // The arguments are item, hotel and level. Without a matching entry the answer is 1, as in the
    // last three calls.
    EXPECT_EQ(hotels().GetItemRecommendLevel(101, 1, 4), 3);     // entries at 1 and 2 count
    EXPECT_EQ(hotels().GetItemRecommendLevel(101, 1, 1), 2);
    EXPECT_EQ(hotels().GetItemRecommendLevel(301, 1, 2), 1);  // its entry is at level 3
    EXPECT_EQ(hotels().GetItemRecommendLevel(302, 2, 5), 1);  // hotel without recommendations
    EXPECT_EQ(hotels().GetItemRecommendLevel(101, 7, 5), 1);  // no such hotel

    // Once the room reaches the recommended level the next entry of that level is offered.
    data().SetItemLevel(101, 3);
    EXPECT_EQ(hotels().GetUpgradeProgress(1, 2), std::make_optional(std::make_pair(201, 2)));
    data().SetItemLevel(201, 2);
    EXPECT_EQ(hotels().GetUpgradeProgress(1, 2), std::nullopt);
}

TEST_F(CatalogueTest, UpgradeHintReadsTheLastHotelWithAnIdWhileRecommendLevelReadsTheFirst) {
    BootData();
    // A remote hotel document may carry the id of another shipped hotel: two hotels with id 1.
    HotelData first = hotels().hotelsData[0];
    first.upgradeRecommends = "1_101_4";
    HotelData last = hotels().hotelsData[0];
    last.upgradeRecommends = "1_101_2";
    // The two hotels differ only in the target for room 101, 4 in the first and 2 in the last, so
    // each result shows which of them was read. The room is saved at level 1, below both targets.
    hotels().SetHotels({first, last});
    EXPECT_EQ(hotels().GetUpgradeProgress(1, 1), std::make_optional(std::make_pair(101, 2)));
    EXPECT_EQ(hotels().GetItemRecommendLevel(101, 1, 1), 4);
}

TEST(UpgradeRecommendTest, ParsesEntriesAndSkipsMalformedOnes) {
    std::vector<std::string> malformed;
    // Entries are separated by "-" and their fields by "_". "x_1_2" fails because its first field
    // is no number, "7_1800" because it has only two fields; both are reported as written, and the
    // valid entry after them is still read.
    const auto list = UpgradeRecommend::ParseList("5_1802_2-x_1_2-7_1800-9_1001_3", &malformed);
    EXPECT_EQ(list, (std::vector<UpgradeRecommend>{{5, 1802, 2}, {9, 1001, 3}}));
    EXPECT_EQ(malformed, (std::vector<std::string>{"x_1_2", "7_1800"}));
    EXPECT_TRUE(UpgradeRecommend::ParseList("").empty());
}

}  // namespace
}  // namespace velmora::testing
