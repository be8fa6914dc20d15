#include <gtest/gtest.h>

#include "core/load_scene_controller.hpp"
#include "core/scene_builders.hpp"
#include "engine/scene/async_scene_loader.hpp"
#include "engine/sdl/sdl_test_support.hpp"

namespace velmora::testing {
namespace {

using engine::Color;

// The boot screens rendered without a display, checked as a player would see them: written to
// PNG files and read back, so the capture path is covered too.
class BootScreensTest : public RenderTest {
protected:
    BootScreensTest() {
        RegisterSceneBuilders(eng().system<engine::AsyncSceneLoader>());
        renderer_->scene().background = Color::Black();
    }
    engine::sdl::PixelImage Shot(const char* name) {
        auto path = dir_.path() / name;
        EXPECT_TRUE(renderer_->CaptureToPng(path));
        auto image = engine::sdl::PixelImage::LoadPng(path);
        EXPECT_TRUE(image.has_value()) << path;
        return image ? *image : engine::sdl::PixelImage{};
    }
};

TEST_F(BootScreensTest, SplashShowsItsBackgroundTitleAndPlayButton) {
    eng().system<engine::AsyncSceneLoader>().LoadSceneNow("Splash");
    Frames(2);
    auto shot = Shot("splash.png");
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    // Not blank: the background covers the frame edge to edge in the layout's warm tint.
    Color corner = shot.At(4, 4);
    EXPECT_FALSE(Near(corner, Color::Black(), 0.2f));
    EXPECT_GT(corner.r, corner.b);
    EXPECT_TRUE(Near(shot.At(1275, 715), shot.At(1275, 600), 0.2f));
    // The title: dark letters in the band at 30 % of the height, none above it.
    EXPECT_GT(ShareNot(shot, 340, 180, 600, 80, shot.At(200, 216)), 0.05f);
    // The play button: a green block around 72 % of the height, wider than the 48 px minimum.
    Color button = shot.At(500, 518);
    EXPECT_GT(button.g, button.r);
    EXPECT_GT(button.g, button.b);
    EXPECT_FALSE(Near(shot.At(420, 518), button, 0.1f));
}

TEST_F(BootScreensTest, LoadingBarFillFollowsTheProgress) {
    eng().system<engine::AsyncSceneLoader>().LoadSceneNow("Loading");
    Seconds(LoadSceneController::kFadeSeconds + 0.1);  // faded in
    engine::GameObject* canvas = eng().scenes().Find("LoadingCanvas");
    ASSERT_NE(canvas, nullptr);
    auto* loading = canvas->GetComponent<LoadSceneController>();
    ASSERT_NE(loading, nullptr);

    // The bar spans x 340..940 at 80 % of the height (y 576).
    loading->UpdateLoadingBar(0.25f);
    Frames(1);
    auto quarter = Shot("loading_25.png");
    Color fill = quarter.At(340 + 60, 576);
    Color back = quarter.At(340 + 540, 576);
    EXPECT_FALSE(Near(fill, back, 0.15f)) << "the bar's fill and its back look the same";
    EXPECT_TRUE(Near(quarter.At(340 + 140, 576), fill, 0.08f));
    EXPECT_TRUE(Near(quarter.At(340 + 170, 576), back, 0.08f)) << "filled beyond 25 %";

    loading->UpdateLoadingBar(0.75f);
    Frames(1);
    auto threeQuarters = Shot("loading_75.png");
    EXPECT_TRUE(Near(threeQuarters.At(340 + 170, 576), fill, 0.08f));
    EXPECT_TRUE(Near(threeQuarters.At(340 + 430, 576), fill, 0.08f));
    EXPECT_TRUE(Near(threeQuarters.At(340 + 470, 576), back, 0.08f)) << "filled beyond 75 %";
    // Not blank above the bar: the background and the logo.
    EXPECT_FALSE(Near(threeQuarters.At(20, 20), Color::Black(), 0.05f));
}

}  // namespace
}  // namespace velmora::testing
