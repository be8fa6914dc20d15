/*
 * Runs ContentValidator over three content folders: the small fixture and the default content must
 * give no problems, while the broken fixture must give a known list. A problem is matched by its
 * document and by a fragment of its message. When a check fails, Describe prints the whole list of
 * problems found.
 */
#include <gtest/gtest.h>

#include "data/content_validator.hpp"
#include "data/data_test.hpp"

namespace velmora::testing {
namespace {

std::string Describe(const std::vector<ContentProblem>& problems) {
    std::string text;
    for (const auto& p : problems) {
        text += p.document + ": " + p.message + "\n";
    }
    return text;
}

// Both parts must hold for the same problem: the document name has to be equal, but the fragment
// may stand anywhere in the message, so the wording around it can change.
bool Reported(const std::vector<ContentProblem>& problems, const std::string& document,
              const std::string& fragment) {
    for (const auto& p : problems) {
        if (p.document == document && p.message.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(ContentValidatorTest, FixtureContentIsSound) {
    ContentValidator validator(FixtureContentDir());
    const auto problems = validator.Validate();
    EXPECT_TRUE(problems.empty()) << Describe(problems);
    // An empty list could also come from a validator that read nothing, so the number of documents
    // is checked too.
    EXPECT_EQ(validator.documentCount(), 10);
}

TEST(ContentValidatorTest, ReportsEachProblemWithItsDocument) {
    const auto problems = ContentValidator(FixturePath("broken_content")).Validate();
    const std::pair<const char*, const char*> expected[] = {
        {"HotelsData/hotel_1", "item id 101 (Copy) is also used in HotelsData/hotel_1"},
        {"HotelsData/hotel_1", "checkInRewards has 2 entries, fewer than its maximum level 3"},
        {"HotelsData/hotel_1", "names item 555"},
        {"HotelsData/hotel_1", "entry \"bad\""},
        {"HotelsData/hotel_1", "names level 2 of hotel 1, which does not exist"},
        {"HotelsData/hotel_1", "not numbered 1..2 without gaps (found 1,3)"},
        {"HotelsData/hotel_1", "requirement 5 exceeds"},
        {"HotelsData/hotel_2", "hotel 2 has no levels"},
        {"LevelsData/level_1_1", "customer 1 wants room 777"},
        {"LevelsData/level_1_1",
         "order group 0 asks for item 999, which is not a product of hotel 1"},
        {"LevelsData/level_1_3", "objectiveId 7"},
        {"LevelsData/level_2_1", "line 2"},
        {"boost_data", "boost id 6000000 is not a boost kind"},
        {"boost_data", "names level 1 of hotel 4"},
        {"guarantee_pass_data", "entry 1 has id 2"},
        {"guarantee_pass_data", "workTimeMult 100"},
        {"player_classify_data", "levelThresholds"},
        {"player_classify_data", "adsSettingsCollection has 0 entries"},
        {"player_classify_data", "adsFullConditions has 1 entries"},
        {"daily_rewards", "parse error"},
    };
    for (const auto& [document, fragment] : expected) {
        EXPECT_TRUE(Reported(problems, document, fragment)) << document << ": " << fragment << "\n"
                                                            << Describe(problems);
    }
    // The loop only proves that each row is present. The equal count also rejects problems nobody
    // expected, so a new defect in the broken fixture needs its own row in the table.
    EXPECT_EQ(problems.size(), std::size(expected)) << Describe(problems);
}

TEST(ContentValidatorTest, ShippedContentIsSound) {
    const auto problems = ContentValidator(VELMORA_DEFAULT_CONTENT_DIR).Validate();
    EXPECT_TRUE(problems.empty()) << Describe(problems);
}

}  // namespace
}  // namespace velmora::testing
