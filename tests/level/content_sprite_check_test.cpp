/*
 * Checks the shipped layout and items against the sprite catalog read from the content folder, and
 * expects no problems. Copies of the layout with one broken picture field must then give exactly
 * one message, which starts with the path of that field.
 */
#include "level/content_sprite_check.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/text_assets.hpp"
#include "level/shipped_layout.hpp"

namespace velmora::testing {
namespace {

const std::filesystem::path kContent = VELMORA_DEFAULT_CONTENT_DIR;
const std::string kDocument = "Scenes/Hotel_1";

class ContentSpriteCheckTest : public ::testing::Test {
protected:
    ContentSpriteCheckTest() {
        std::string error;
        auto sprites = engine::SpriteCatalog::Read(engine::TextAssets(kContent), error);
        // Not fatal, since gtest's ASSERT macros cannot be used in a constructor. After a failed
        // read the tests run on with an empty catalog.
        EXPECT_TRUE(sprites) << error;
        art_ = sprites.value_or(engine::SpriteCatalog::Sprites{});
    }

    std::vector<std::string> Problems(const LevelLayout& layout) const {
        std::vector<std::string> lines;
        for (const ContentProblem& problem : CheckLayoutSprites(layout, art_, kDocument)) {
            // The document name is checked here for each problem, so the tests compare messages
            // alone.
            EXPECT_EQ(problem.document, kDocument);
            lines.push_back(problem.message);
        }
        return lines;
    }

    engine::SpriteCatalog::Sprites art_;
};

TEST_F(ContentSpriteCheckTest, ShippedLayoutAndItemsDrawOnlyPicturesOfTheArtList) {
    EXPECT_EQ(Problems(ShippedLayout()), std::vector<std::string>{});
    const auto items = ItemDefinitions::Load(engine::TextAssets(kContent), 1);
    EXPECT_TRUE(CheckItemSprites(items, art_, "Items/items_1").empty());
}

TEST_F(ContentSpriteCheckTest, EveryPictureOutsideTheArtListIsNamedByItsField) {
    struct Case {
        const char* field;
        std::function<std::string&(LevelLayout&)> picture;
    };
    // The number in a path is the zero-based index of the entry, and at() throws if the layout is
    // shorter. The lambdas spell out std::string& because a deduced return type would give a copy,
    // and the test must write into the layout.
    const std::vector<Case> cases = {
        {"/desk/sprite", [](LevelLayout& l) -> std::string& { return l.deskSprite; }},
        {"/checkInLine/sprite",
         [](LevelLayout& l) -> std::string& { return l.checkInLine.sprite; }},
        {"/checkOutLine/sprite",
         [](LevelLayout& l) -> std::string& { return l.checkOutLine.sprite; }},
        {"/guests/2/look", [](LevelLayout& l) -> std::string& { return l.guests.at(2).look; }},
        {"/stations/3/sprite",
         [](LevelLayout& l) -> std::string& { return l.stations.at(3).sprite; }},
    };
    for (const Case& c : cases) {
        // A new layout for each case keeps earlier broken fields from adding messages.
        LevelLayout layout = ShippedLayout();
        c.picture(layout) = "lost_picture";
        EXPECT_EQ(Problems(layout),
                  std::vector<std::string>{std::string(c.field) + ": \"lost_picture\" is not in "
                                                                  "Art/sprites"});
    }
    // An empty name gets a message of its own, different from that of an unknown one.
    LevelLayout unnamed = ShippedLayout();
    unnamed.stations.at(0).sprite.clear();
    EXPECT_EQ(Problems(unnamed), std::vector<std::string>{"/stations/0/sprite: no picture named"});
}

}  // namespace
}  // namespace velmora::testing
