/*
 * Opens a hidden window and checks that 100x60 is raised to the minimum, both when asked for in
 * the options and when SDL resizes the window later. Each check reads the size back from the
 * window.
 */
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/sdl/window.hpp"

namespace velmora::testing {
namespace {

using engine::sdl::Window;

TEST(WindowSizeTest, NeverSmallerThanTheReadableMinimum) {
    engine::sdl::WindowOptions options;
    options.hidden = true;
    options.width = 100;  // asked too small from the start
    options.height = 60;
    std::string error;
    auto window = Window::Open(options, error);
    ASSERT_TRUE(window) << error;
    int w = 0, h = 0;
    window->PointSize(w, h);
    EXPECT_EQ(w, Window::kMinWidth);
    EXPECT_EQ(h, Window::kMinHeight);
    SDL_SetWindowSize(window->handle(), 100, 60);  // as a player dragging its corner
    window->PointSize(w, h);
    EXPECT_EQ(w, Window::kMinWidth);
    EXPECT_EQ(h, Window::kMinHeight);
    // Both sides must stay above the minimum, or this size would be raised too.
    SDL_SetWindowSize(window->handle(), 1000, 500);
    window->PointSize(w, h);
    EXPECT_EQ(w, 1000) << "larger sizes are the player's to choose";
    EXPECT_EQ(h, 500);
}

}  // namespace
}  // namespace velmora::testing
