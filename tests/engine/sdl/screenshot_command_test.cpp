/*
 * Covers two ways to save the current picture as a PNG: the driver's screenshot command and the
 * engine's ScreenCapture system. Both tests read the file back and check its size, and the first
 * also checks pixels. The second shows that capturing depends on a living renderer and fails with
 * a log line once it is gone.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/screen_capture.hpp"
#include "engine/automation/driver.hpp"
#include "engine/log/log.hpp"
#include "engine/sdl/sdl_test_support.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace velmora::testing {
namespace {

TEST_F(RenderTest, TheDriversScreenshotCommandWritesTheCurrentFrame) {
    engine::GameObject& canvas = scene().CreateRoot("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& panel = canvas.CreateChild("Panel");
    panel.AddComponent<engine::RectTransform>().Stretch(0, 360, 0, 0);  // the lower half
    panel.AddComponent<engine::Image>().color = {0, 0, 1, 1};
    engine::Driver driver(eng());
    // The command comes from the renderer, so it has to be registered before the driver can
    // execute it.
    renderer_->RegisterDriverCommands(driver);
    Frames(1);

    // The test does not create the "shots" folder, so the command has to make it.
    auto file = dir_.path() / "shots" / "frame.png";
    std::string answer = driver.Execute("screenshot \"" + file.string() + "\"");
    EXPECT_NE(answer.find("\"ok\":true"), std::string::npos) << answer;
    auto image = engine::sdl::PixelImage::LoadPng(file);
    ASSERT_TRUE(image) << answer;
    EXPECT_EQ(image->width, 1280);
    EXPECT_EQ(image->height, 720);
    EXPECT_TRUE(PixelIs(*image, 640, 600, {0, 0, 1, 1}));
    EXPECT_TRUE(PixelIs(*image, 640, 100, engine::Color::Black()));
    // No partial file may stay beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));

    // No path, two paths, and a file type other than PNG: each must be refused.
    for (const char* bad : {"screenshot", "screenshot a.png b.png", "screenshot notes.txt"}) {
        answer = driver.Execute(bad);
        EXPECT_NE(answer.find("\"ok\":false"), std::string::npos) << bad << " -> " << answer;
    }
    EXPECT_FALSE(std::filesystem::exists("notes.txt"));
}

TEST_F(EngineTest, ScreenCaptureWorksOnlyWhileARendererIsAlive) {
    auto& capture = eng().system<engine::ScreenCapture>();
    auto file = dir_.path() / "share.png";
    {
        // The inner block ends the renderer's life before the second half of the test.
        engine::sdl::OffscreenRenderer renderer(eng(), 640, 360);
        ASSERT_TRUE(renderer.ok()) << renderer.error();
        EXPECT_TRUE(capture.CaptureToPng(file));
        auto image = engine::sdl::PixelImage::LoadPng(file);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 640);
    }
    // Removed so that the last check proves the failed capture wrote nothing.
    std::filesystem::remove(file);
    engine::ScopedLogCapture log;
    EXPECT_FALSE(capture.available());
    EXPECT_FALSE(capture.CaptureToPng(file));
    EXPECT_TRUE(log.Contains("nothing is rendering"));
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace velmora::testing
