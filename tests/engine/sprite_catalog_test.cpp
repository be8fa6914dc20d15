/*
 * Checks the sprite catalogue twice: as an engine system filled from the game's own art document,
 * and through Read on small documents written into a temporary folder. Find gives null and
 * NativeSize an empty result for an unknown id, while Read reports failure through its error text.
 */
#include "engine/ui/sprite_catalog.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/test_game.hpp"
#include "engine/assets/text_assets.hpp"

namespace velmora::testing {
namespace {

using engine::SpriteCatalog;
using engine::Vec2;

// The catalogue is the renderer's art list, so layouts get native sizes without a window too.
TEST_F(EngineTest, TheCatalogueKnowsTheArtDocumentsSpritesWithoutARenderer) {
    const auto& catalog = eng().system<SpriteCatalog>();
    const SpriteCatalog::Sprite* desk = catalog.Find("station_reception");
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->size, Vec2(200, 130));
    EXPECT_EQ(desk->pivot, Vec2(0.5f, 0.9f));
    EXPECT_TRUE(desk->file.empty());
    EXPECT_EQ(catalog.NativeSize("station_reception"), Vec2(200, 130));
    EXPECT_EQ(catalog.Find("no_such_sprite"), nullptr);
    EXPECT_FALSE(catalog.NativeSize("no_such_sprite"));
}

TEST(SpriteCatalogRead, ReadsIdsSizesAndPivotsAndRefusesADocumentWithoutSprites) {
    TempDir content;
    std::filesystem::create_directories(content.path() / "Art");
    // One assets object serves all the reads below although the file changes between them, so each
    // Read has to see the current text.
    const engine::TextAssets assets(content.path());
    std::string error;
    EXPECT_FALSE(SpriteCatalog::Read(assets, error));
    EXPECT_EQ(error, "Art/sprites is missing");

    const auto write = [&](const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before Read runs.
        std::ofstream(content.path() / "Art" / "sprites.json") << text;
    };
    write(R"({"palette": {}})");
    EXPECT_FALSE(SpriteCatalog::Read(assets, error));
    EXPECT_NE(error.find("no \"sprites\" object"), std::string::npos) << error;
    // A size that is not a pair of numbers costs that sprite its size, not the whole document.
    write(R"({"sprites": {"desk": {"size": [10, 20], "pivot": [0, 1]}, "odd": {"size": "big"}}})");
    const auto sprites = SpriteCatalog::Read(assets, error);
    ASSERT_TRUE(sprites);
    ASSERT_EQ(sprites->size(), 2u);
    EXPECT_EQ(sprites->at("desk").size, Vec2(10, 20));
    EXPECT_EQ(sprites->at("desk").pivot, Vec2(0, 1));
    // Named but unsized: known to exist, with no native size and the centre pivot.
    EXPECT_EQ(sprites->at("odd").size, Vec2());
    EXPECT_EQ(sprites->at("odd").pivot, Vec2(0.5f, 0.5f));
}

}  // namespace
}  // namespace velmora::testing
