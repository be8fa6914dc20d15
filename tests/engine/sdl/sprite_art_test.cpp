/*
 * Tests the sprite art from its text form to the drawn picture. The first tests feed colours and
 * small JSON documents to the parsers, the middle ones use the shipped art through a live
 * renderer, and the last starts a renderer on a broken art file. Errors are expected to name the
 * sprite at fault, so that a mistake in a long document can be found.
 */
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/fatal_error.hpp"
#include "engine/sdl/offscreen_canvas.hpp"
#include "engine/sdl/painter.hpp"
#include "engine/sdl/sdl_test_support.hpp"
#include "engine/sdl/sprite_book.hpp"
#include "engine/ui/sprite_catalog.hpp"

namespace velmora::testing {
namespace {

using engine::Color;
using engine::sdl::SpriteBook;

TEST(SpriteArt, HexColoursParseAndRejectMalformed) {
    struct Case {
        const char* text;
        bool ok;
        Color expected;
    };
    // Six digits give an opaque colour, and eight add alpha: 80 in hex is 128, so 128 / 255.
    // Refused are a missing "#", a wrong length and digits that are not hex.
    const Case cases[] = {
        {"#FF0000", true, {1, 0, 0, 1}}, {"#00ff0080", true, {0, 1, 0, 128 / 255.0f}},
        {"FF0000", false, {}},           {"#FF00", false, {}},
        {"#GG0000", false, {}},
    };
    for (const auto& c : cases) {
        auto parsed = engine::sdl::ParseHexColor(c.text);
        // Has to stop the test on a mismatch, because the parsed value is dereferenced next.
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(*parsed, c.expected) << c.text;
        }
    }
}

TEST(SpriteArt, MalformedDescriptionsNameTheSprite) {
    // In order: a fill that is not a hex colour, a shape without geometry, a size with zero width,
    // and a circle with two numbers instead of three.
    const char* bad[] = {
        R"({"sprites":{"chair":{"size":[10,10],"shapes":[{"rect":[0,0,1,1],"fill":"mauve"}]}}})",
        R"({"sprites":{"chair":{"size":[10,10],"shapes":[{"fill":"#FFFFFF"}]}}})",
        R"({"sprites":{"chair":{"size":[0,10],"shapes":[]}}})",
        R"({"sprites":{"chair":{"size":[10,10],"shapes":[{"circle":[1,2],"fill":"#FFFFFF"}]}}})",
    };
    for (const char* doc : bad) {
        try {
            SpriteBook::Parse(doc);
            ADD_FAILURE() << "accepted " << doc;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("chair"), std::string::npos) << e.what();
        }
    }
}

// Every shipped sprite must draw something inside its own box and nothing far outside it: a typo
// in a coordinate shows up here rather than as an invisible station in a level.
TEST_F(RenderTest, EveryShippedSpriteDrawsInsideItsBox) {
    const SpriteBook& art = renderer_->scene().art();
    // Guards the loop below, which would pass without checking anything if the art were empty.
    ASSERT_GE(art.size(), 60u);
    engine::sdl::OffscreenCanvas canvas(320, 320);
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    engine::sdl::Painter painter(canvas.renderer());
    for (const auto& [id, sprite] : art.sprites()) {
        painter.Clear(Color::Black());
        // Scales the longer side to 200 pixels and keeps the proportions: a 100x50 sprite gets
        // scale 2 and a 200x100 box. Starting at 60, the box leaves at least 60 pixels free on
        // each side to catch stray drawing.
        float scale = std::min(200.0f / sprite.size.x, 200.0f / sprite.size.y);
        engine::sdl::RectF box{60, 60, sprite.size.x * scale, sprite.size.y * scale};
        SpriteBook::DrawSprite(painter, sprite, box, {});
        auto image = engine::sdl::PixelImage::Read(canvas.renderer());
        ASSERT_TRUE(image);
        int inside = 0, outside = 0;
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) {
                // The tolerance is much tighter than the default, so that even faint shapes count
                // as drawn.
                if (Near(image->At(x, y), Color::Black(), 0.01f)) {
                    continue;
                }
                // Four pixels of slack around the box allow for soft edges and small overhangs.
                bool in =
                    x >= box.x - 4 && y >= box.y - 4 && x < box.right() + 4 && y < box.bottom() + 4;
                (in ? inside : outside)++;
            }
        }
        // For a 200x100 box this asks for more than 1000 marked pixels.
        EXPECT_GT(inside, box.w * box.h * 0.05f) << id << " draws almost nothing";
        EXPECT_EQ(outside, 0) << id << " draws outside its box";
    }
}

TEST_F(RenderTest, ArtSizesReachTheSpriteCatalogueWithoutOverridingIt) {
    auto& catalog = eng().system<engine::SpriteCatalog>();
    // The fixture's renderer has already been built, and building it is what put the art sizes
    // into the catalogue.
    auto size = catalog.NativeSize("station_reception");
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, renderer_->scene().art().Find("station_reception")->size);
    // A picture the catalogue already describes keeps its own description.
    catalog.Set("icon_coin", {"Sprites/coin.png", {12, 34}, {0.5f, 0.5f}});
    // A further renderer on the same engine offers its art sizes again, and the 12x34 set above
    // must survive that.
    engine::sdl::OffscreenRenderer third(eng());
    EXPECT_EQ(*catalog.NativeSize("icon_coin"), engine::Vec2(12, 34));
}

TEST(SpriteArtContent, AMalformedArtDocumentStopsTheRendererWithOneLineNamingIt) {
    TempDir data;
    TempDir content;
    std::filesystem::create_directories(content.path() / "Art");
    {
        // The enclosing block closes the stream, so the document is fully on disk before the
        // renderer reads it.
        std::ofstream out(content.path() / "Art" / "sprites.json");
        out << R"({"sprites":{"desk":{"size":[10,10],"shapes":[{"rect":[0,0,1,1],"fill":"teal"}]}}})";
    }
    engine::EngineOptions options = TestOptions(data.path());
    options.contentDir = content.path();
    engine::Engine eng(options);
    try {
        // The error must come from the constructor itself, before anything is drawn.
        engine::sdl::OffscreenRenderer renderer(eng);
        ADD_FAILURE() << "a malformed art document was accepted";
    } catch (const engine::FatalError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("Art/sprites.json"), std::string::npos) << message;
        EXPECT_NE(message.find("desk"), std::string::npos) << message;
        // The message has to stay on one line while naming both the file and the sprite.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace velmora::testing
