/*
 * Checks the parser that turns a JSON document with a "packs" array into pack values. Literal
 * documents cover the fields, their defaults and the refusals, which arrive as a
 * std::runtime_error whose message points at the faulty element. The last test runs the same
 * parser over the daily rewards document of the default content directory and compares the bundles
 * with each other.
 */
#include "screens/economy/pack.hpp"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/text_assets.hpp"

namespace velmora::testing {
namespace {

TEST(ParsePacks, ReadsEveryFieldAndLeavesMissingOnesAtTheirDefaults) {
    const auto packs = ParsePacks(R"({"packs": [
        {"id": "a", "gem": 3, "coin": 40, "unlimitedHeartTime": 600,
         "items": [1000000, 5000000], "amounts": [2, 0]},
        {"coin": 7}]})");
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0].id, "a");
    EXPECT_EQ(packs[0].gem, 3);
    EXPECT_EQ(packs[0].coin, 40);
    EXPECT_EQ(packs[0].unlimitedHeartTime, 600);
    EXPECT_EQ(packs[0].items, (std::vector<std::int32_t>{1000000, 5000000}));
    // The amount of 0 is kept, so items and amounts still pair up by index.
    EXPECT_EQ(packs[0].amounts, (std::vector<std::int32_t>{2, 0}));
    EXPECT_EQ(packs[1].id, "");
    EXPECT_EQ(packs[1].gem, 0);
    EXPECT_EQ(packs[1].coin, 7);
    EXPECT_TRUE(packs[1].items.empty());
}

// A bad document is refused with a message that names the field at fault.
TEST(ParsePacks, RefusesABadDocumentNamingTheField) {
    // `names` is only a fragment looked for inside the message, so the wording around it may
    // change without failing the test.
    struct Case {
        const char* json;
        const char* names;
    };
    // Every case but the last three places its fault inside a pack, so the message has to carry
    // the index, as in packs[1].gem when the first pack is valid. 3000000000 is whole but beyond
    // the 32-bit maximum of 2147483647. An item id such as 1000001 is refused although 1000000 is
    // accepted.
    const Case cases[] = {
        {R"({"packs": [{"gem": 1}, {"gem": -2}]})", "packs[1].gem is negative"},
        {R"({"packs": [{"coin": "ten"}]})", "packs[0].coin is not a whole number"},
        {R"({"packs": [{"unlimitedHeartTime": 1.5}]})", "packs[0].unlimitedHeartTime"},
        {R"({"packs": [{"gem": 3000000000}]})", "packs[0].gem is too large"},
        {R"({"packs": [{"items": [1000000], "amounts": []}]})", "packs[0].amounts has 0"},
        {R"({"packs": [{"items": [7000000], "amounts": [1]}]})", "packs[0].items[0]"},
        {R"({"packs": [{"items": [1000001], "amounts": [1]}]})", "packs[0].items[0]"},
        {R"({"packs": [{"items": [1000000], "amounts": [-1]}]})", "packs[0].amounts[0]"},
        {R"({"packs": [{"id": 4}]})", "packs[0].id is not a string"},
        {R"({"packs": [3]})", "packs[0] is not an object"},
        {R"({"packs": {}})", "packs is not an array"},
        {R"({"bundles": []})", "packs is missing"},
        {R"({"packs": [)", "not a JSON document"},
    };
    for (const Case& c : cases) {
        try {
            ParsePacks(c.json);
            // Reached only when nothing was thrown; the failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.names), std::string::npos)
                << c.json << " -> " << error.what();
        }
    }
}

// The shipped daily bundles: seven, each worth something, the seventh worth the most of every
// currency.
TEST(ParsePacks, TheShippedDailyBundlesAreSevenWithTheLastTheRichest) {
    const engine::TextAssets assets(VELMORA_DEFAULT_CONTENT_DIR);
    const auto document = assets.Load("daily_rewards");
    // Stops here when the document did not load, since the next line dereferences the optional.
    ASSERT_TRUE(document.has_value());
    const auto packs = ParsePacks(document->text);
    ASSERT_EQ(packs.size(), 7u);
    const Pack& last = packs.back();
    for (const Pack& pack : packs) {
        EXPECT_FALSE(pack.id.empty());
        // The sum mixes units on purpose: only being above zero matters, so one gem or one listed
        // item is enough.
        EXPECT_GT(
            pack.gem + pack.coin + pack.unlimitedHeartTime + static_cast<int>(pack.items.size()), 0)
            << pack.id;
        // Less-or-equal, because the loop also compares the last bundle with itself.
        EXPECT_LE(pack.gem, last.gem) << pack.id;
        EXPECT_LE(pack.coin, last.coin) << pack.id;
        EXPECT_LE(pack.unlimitedHeartTime, last.unlimitedHeartTime) << pack.id;
    }
}

}  // namespace
}  // namespace velmora::testing
