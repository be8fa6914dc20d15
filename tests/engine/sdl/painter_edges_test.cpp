#include <gtest/gtest.h>

#include <functional>

#include "engine/sdl/offscreen_canvas.hpp"
#include "engine/sdl/painter.hpp"
#include "engine/sdl/pixel_image.hpp"

namespace velmora::testing {
namespace {

using engine::Color;
using engine::sdl::Painter;

struct EdgeCount {
    int solid = 0;    // fully the shape's colour
    int partial = 0;  // between shape and background: the soft edge
};

// Draws white on black and sorts the pixels by brightness.
EdgeCount Draw(const std::function<void(Painter&)>& draw) {
    engine::sdl::OffscreenCanvas canvas(200, 200);
    EXPECT_TRUE(canvas.ok()) << canvas.error();
    Painter painter(canvas.renderer());
    painter.Clear(Color::Black());
    draw(painter);
    auto image = engine::sdl::PixelImage::Read(canvas.renderer());
    EdgeCount count;
    if (!image) {
        ADD_FAILURE() << "cannot read the canvas";
        return count;
    }
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const float v = image->At(x, y).r;
            count.solid += v > 0.97f ? 1 : 0;
            count.partial += v > 0.03f && v <= 0.97f ? 1 : 0;
        }
    }
    return count;
}

TEST(PainterEdgesTest, RoundedShapesHaveSoftEdgesAndKeepTheirSize) {
    struct Case {
        const char* what;
        std::function<void(Painter&)> draw;
        float area;       // pixels the shape covers
        float perimeter;  // pixels of its outline
    };
    const float pi = 3.14159265f;
    const Case cases[] = {
        {"circle",
         [](Painter& p) {
             p.FillCircle({100, 100}, 60, Color::White());
         },
         pi * 60 * 60, 2 * pi * 60},
        {"rounded rectangle",
         [](Painter& p) {
             p.FillRoundedRect({20, 40, 160, 120}, 30, Color::White());
         },
         160 * 120 - (4 - pi) * 30 * 30, 2 * (160 + 120) - (8 - 2 * pi) * 30},
        {"rounded gradient",
         [](Painter& p) {
             p.FillRoundedGradient({20, 40, 160, 120}, 30, Color::White(), Color::White());
         },
         160 * 120 - (4 - pi) * 30 * 30, 2 * (160 + 120) - (8 - 2 * pi) * 30},
        {"half pie",
         [](Painter& p) {
             p.FillPie({100, 100}, 60, 0, 180, Color::White());
         },
         pi * 60 * 60 / 2, pi * 60},
        {"ring",
         [](Painter& p) {
             p.FillRing({100, 100}, 80, 50, Color::White());
         },
         pi * (80 * 80 - 50 * 50), 2 * pi * (80 + 50)},
    };
    for (const auto& c : cases) {
        const EdgeCount count = Draw(c.draw);
        // The soft edge runs along the whole curve (a hard edge has no partial pixels but on a
        // few stray slants).
        EXPECT_GT(count.partial, c.perimeter * 0.6f) << c.what;
        EXPECT_LT(count.partial, c.perimeter * 2.5f) << c.what;
        // The half-pixel fringe straddles the outline: the area stays what it was.
        const float covered = static_cast<float>(count.solid) + 0.5f * count.partial;
        EXPECT_NEAR(covered, c.area, c.perimeter * 0.3f) << c.what;
    }
}

}  // namespace
}  // namespace velmora::testing
