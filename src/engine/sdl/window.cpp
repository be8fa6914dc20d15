/*
 * Opens the window with its renderer and handles its size, full-screen switch and presenting. Open
 * works in a fixed order: display check, hints, SDL runtime, window, renderer. A failed step fills
 * `error` and returns null; on success `error` is left untouched.
 */
#include "engine/sdl/window.hpp"

#include <algorithm>
#include <cstdlib>

#include <SDL.h>

#include "engine/log/log.hpp"

namespace engine::sdl {
namespace {

// A variable that is set but empty counts as not set.
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

// One of the three is enough; SDL_VIDEODRIVER=dummy, for instance, passes without any display.
bool Window::NoDisplayAvailable() {
    // Checked before SDL starts: without a display SDL falls back to its offscreen driver and
    // prints a Wayland complaint, which is no help to a player.
    return !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY") && !EnvSet("SDL_VIDEODRIVER");
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (NoDisplayAvailable()) {
        error = kNoDisplayMessage;
        return nullptr;
    }
    // Hints go in before the window and renderer exist, because SDL reads these settings when it
    // creates them.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A touch screen's fingers arrive as finger events; do not also fake mouse clicks from them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Owned from the start, so each early return below runs the destructor on whatever has been
    // created so far.
    std::unique_ptr<Window> w(new Window());
    if (!w->runtime_.ok()) {
        error = std::string("velmora: cannot open a display (") + w->runtime_.error() +
                "); run `velmora --headless` to play without a window";
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    // Raises a smaller request to the minimum; the minimum set on the window below holds later
    // resizing to it.
    const int width = std::max(options.width, kMinWidth);
    const int height = std::max(options.height, kMinHeight);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_) {
        error = std::string("velmora: cannot open a window (") + SDL_GetError() +
                "); run `velmora --headless` to play without a window";
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, kMinWidth, kMinHeight);
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, rflags);
    if (!w->renderer_) {
        // No accelerated renderer (a virtual display, an old driver): draw in software.
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->renderer_) {
        error = std::string("velmora: cannot draw in the window (") + SDL_GetError() + ")";
        // Cleared after destroying, or the destructor would destroy the window a second time when
        // `w` goes out of scope.
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0) {
        // Records what the renderer reports, not what was asked for: a driver may refuse vsync,
        // and the software fallback does not request it.
        w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        Log::Info("window: ", width, "x", height, " on ", SDL_GetCurrentVideoDriver(),
                  ", renderer ", info.name,
                  (info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : "");
    }
    return w;
}

// The renderer goes first because it draws into the window. Either may be null after a failed
// Open.
Window::~Window() {
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
}

std::uint32_t Window::id() const {
    return SDL_GetWindowID(window_);
}

// On a high-DPI display this can exceed PointSize: 800x600 points at scale 2 are 1600x1200 pixels.
// If the renderer cannot tell, the window size stands in.
void Window::PixelSize(int& width, int& height) const {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
        SDL_GetWindowSize(window_, &width, &height);
    }
}

void Window::PointSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

// Uses the desktop's own resolution, so the display mode does not change. The flag flips first and
// flips back on failure, which keeps it in step with the real window.
void Window::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warn("cannot switch full screen: ", SDL_GetError());
        fullscreen_ = !fullscreen_;
    }
}

// With vsync on, this call may wait for the display's refresh.
void Window::Present() {
    SDL_RenderPresent(renderer_);
}

}  // namespace engine::sdl
