#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/sdl/sdl_runtime.hpp"

struct SDL_Renderer;
struct SDL_Window;

namespace engine::sdl {

struct WindowOptions {
    std::string title = "Velmora Hotel";
    int width = 1280;  // window points; landscape by default
    int height = 720;
    bool vsync = true;
    bool hidden = false;  // tests and benchmarks under a dummy display
};

// The game's window and its renderer: resizable down to kMinWidth x kMinHeight, high-DPI aware,
// vsync'd.
class Window {
public:
    // Opens a window, or returns null with `error` set to one line saying why. A machine with no
    // display gets a line pointing to the headless mode instead of a crash.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    // True when nothing could show a window (no X11 or Wayland display and no SDL driver chosen).
    static bool NoDisplayAvailable();
    static constexpr const char* kNoDisplayMessage =
        "velmora: no display found; run `velmora --headless` to play without a window";
    // The smallest window in points: below it the 1280x720 layout's texts become unreadable.
    static constexpr int kMinWidth = 640;
    static constexpr int kMinHeight = 360;

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    std::uint32_t id() const;
    // Drawable size in pixels (larger than the window's size in points on a high-DPI screen).
    void PixelSize(int& width, int& height) const;
    // Window size in points, the unit of mouse coordinates.
    void PointSize(int& width, int& height) const;
    bool fullscreen() const { return fullscreen_; }
    // Whether presenting waits for the display's refresh.
    bool vsync() const { return vsync_; }
    void ToggleFullscreen();
    void Present();

private:
    Window() : runtime_(true) {}

    SdlRuntime runtime_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
};

}  // namespace engine::sdl
