/*
 * Gives the rendering tests a fixture with an offscreen renderer and helpers that compare pixels
 * of a captured frame. RenderTest captures a PixelImage, and PixelIs and ShareNot judge it through
 * Near, so they share one idea of equal colours.
 */
#pragma once

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "engine/math/vec.hpp"
#include "engine/sdl/offscreen_renderer.hpp"
#include "engine/sdl/pixel_image.hpp"

namespace velmora::testing {

// Channel-wise closeness of two colours, alpha ignored (frames are opaque).
inline bool Near(engine::Color a, engine::Color b, float tolerance = 0.06f) {
    // The default tolerance of 0.06 is about 15 steps of an 8-bit channel.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Returns a result with a message rather than a bool, so a failed EXPECT_TRUE prints the colour
// found and the one expected.
inline ::testing::AssertionResult PixelIs(const engine::sdl::PixelImage& image, int x, int y,
                                          engine::Color expected, float tolerance = 0.06f) {
    engine::Color c = image.At(x, y);
    if (Near(c, expected, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel (" << x << "," << y << ") is (" << c.r << "," << c.g << "," << c.b
           << "), expected (" << expected.r << "," << expected.g << "," << expected.b << ")";
}

// The share of pixels in a rectangle that differ from `colour`.
inline float ShareNot(const engine::sdl::PixelImage& image, int x0, int y0, int w, int h,
                      engine::Color colour) {
    int differing = 0, total = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            ++total;
            differing += Near(image.At(x, y), colour) ? 0 : 1;
        }
    }
    // An empty rectangle gives 0 instead of dividing by zero.
    return total ? static_cast<float>(differing) / static_cast<float>(total) : 0;
}

// An engine with an offscreen 1280x720 renderer on a flat black background.
class RenderTest : public EngineTest {
protected:
    RenderTest() : renderer_(std::make_unique<engine::sdl::OffscreenRenderer>(eng())) {
        EXPECT_TRUE(renderer_->ok()) << renderer_->error();
        renderer_->scene().background = engine::Color::Black();
    }
    // The renderer was built on the engine, so it goes before the base fixture is torn down.
    ~RenderTest() override { renderer_.reset(); }

    engine::sdl::PixelImage Capture() {
        auto image = renderer_->Capture();
        EXPECT_TRUE(image.has_value());
        // After a failed capture the test goes on with an empty image instead of reading an empty
        // optional.
        return image ? *image : engine::sdl::PixelImage{};
    }

    std::unique_ptr<engine::sdl::OffscreenRenderer> renderer_;
};

}  // namespace velmora::testing
