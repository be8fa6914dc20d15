/*
 * Runs the item validator over a content folder, first the shipped one and then a small temporary
 * copy that each test damages. The fixture copies one hotel and one level and keeps the item
 * document parsed in memory. Tests edit that JSON, and Problems writes it to disk before
 * validating, so an edit counts from the next call on. Results are flattened to "document:
 * message" lines and compared in order.
 */
#include "level/item_definitions_validator.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/test_game.hpp"

namespace velmora::testing {
namespace {

const std::filesystem::path kContent = VELMORA_DEFAULT_CONTENT_DIR;

std::vector<std::string> Lines(const std::vector<ContentProblem>& problems) {
    std::vector<std::string> lines;
    for (const ContentProblem& problem : problems) {
        lines.push_back(problem.document + ": " + problem.message);
    }
    return lines;
}

// Returns a value, so a fatal ASSERT cannot be used here. A failed read is recorded with its error
// text and the caller goes on with an empty sprite list.
engine::SpriteCatalog::Sprites ShippedArt() {
    std::string error;
    auto sprites = engine::SpriteCatalog::Read(engine::TextAssets(kContent), error);
    EXPECT_TRUE(sprites) << error;
    return sprites.value_or(engine::SpriteCatalog::Sprites{});
}

TEST(ItemDefinitionsValidatorTest, ShippedItemsPassEveryCheck) {
    const auto art = ShippedArt();
    int documents = 0;
    EXPECT_EQ(Lines(ValidateShippedItems(kContent, &art, &documents)), std::vector<std::string>{});
    // An empty problem list would also come from a run that found no documents, so the number
    // visited is pinned as well. It changes when item documents are added or removed.
    EXPECT_EQ(documents, 4);
}

class ItemDocumentsCheckTest : public ::testing::Test {
protected:
    ItemDocumentsCheckTest() {
        // The folders come first because copy_file does not create missing parent directories.
        for (const char* folder : {"HotelsData", "LevelsData", "Items"}) {
            std::filesystem::create_directories(dir_.path() / folder);
        }
        for (const char* file : {"HotelsData/hotel_1.json", "LevelsData/level_1_1.json"}) {
            std::filesystem::copy_file(kContent / file, dir_.path() / file);
        }
        std::ifstream in(kContent / "Items/items_1.json");
        items_ = nlohmann::json::parse(in);
    }

    std::vector<std::string> Problems(const engine::SpriteCatalog::Sprites* art) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the validator opens it. Opening truncates, so nothing of a longer
        // earlier version remains.
        std::ofstream(dir_.path() / "Items/items_1.json") << items_.dump();
        return Lines(ValidateShippedItems(dir_.path(), art));
    }

    // The index of the definition of item `id` in the document.
    std::size_t IndexOf(int id) const {
        for (std::size_t i = 0; i < items_["items"].size(); ++i) {
            if (items_["items"][i]["foodId"] == id) {
                return i;
            }
        }
        // Records the failure and still returns a usable index, since a function with a result
        // cannot stop the test through ASSERT.
        ADD_FAILURE() << "no item " << id;
        return 0;
    }

    TempDir dir_;
    nlohmann::json items_;
};

TEST_F(ItemDocumentsCheckTest, EachProblemIsOneLineNamingTheDocumentAndTheField) {
    const auto art = ShippedArt();
    // The untouched copy must pass first; only then can the problems below be put down to the
    // edits.
    ASSERT_EQ(Problems(&art), std::vector<std::string>{});

    // Level 1_1 lets room 1002, which now has no key.
    items_["items"].erase(IndexOf(1002));
    // Both indices are looked up after the erase, because removing an element moves every later
    // one down by one and the messages name positions in the edited document.
    const std::string key = "/items/" + std::to_string(IndexOf(1001));
    const std::string product = "/items/" + std::to_string(IndexOf(1100));
    items_["items"][IndexOf(1001)]["sprite"] = "item_lost_key";
    // Ingredient 1100 is known to the catalogue, so only the second entry is reported, as
    // ingredientIds/1.
    items_["items"][IndexOf(1100)]["ingredientIds"] = {1100, 4242};
    // The copied folder holds a file for hotel 1 only, so this document belongs to no hotel even
    // though it is well formed.
    std::ofstream(dir_.path() / "Items/items_7.json") << R"({"items": []})";
    EXPECT_EQ(Problems(&art),
              (std::vector<std::string>{
                  "Items/items_1: " + product +
                      "/ingredientIds/1: ingredient 4242 is not in the catalogue",
                  "Items/items_1: level 1_1 uses item 1002, which has no definition",
                  "Items/items_1: " + key + "/sprite: \"item_lost_key\" is not in Art/sprites",
                  "Items/items_7: no hotel has the item document items_7",
              }));
    // Without an art list the pictures go unchecked, and nothing else changes.
    EXPECT_EQ(Problems(nullptr).size(), 3u);
}

TEST_F(ItemDocumentsCheckTest, AMalformedDocumentIsOneProblemNamingTheField) {
    // Text where a number belongs makes the document unreadable, so the one expected problem is
    // the read error, with no follow-up lines about levels or ingredients.
    items_["items"][0]["foodId"] = "one";
    const auto problems = Problems(nullptr);
    ASSERT_EQ(problems.size(), 1u);
    // rfind with start 0 equals 0 only if the line begins with this text; the wording after the
    // field is left open.
    EXPECT_EQ(problems[0].rfind("Items/items_1: /items/0/foodId", 0), 0u) << problems[0];
}

}  // namespace
}  // namespace velmora::testing
