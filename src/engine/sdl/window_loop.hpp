#pragma once

#include <cstdint>
#include <functional>

namespace engine {
class Engine;
}

namespace engine::sdl {

class EventPump;
class SceneRenderer;
class Window;

// The window's main loop: events, one engine frame on the system clock (its step clamped so a
// stall is not replayed as one huge step), then a redraw only when the picture changed. A still
// screen sleeps in the event queue between frames, so an idle window costs almost no CPU.
class WindowLoop {
public:
    // Installs the window as the engine's screen capture while alive.
    WindowLoop(Engine& engine, Window& window, SceneRenderer& renderer, EventPump& pump);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // Runs until the window is closed or `stop` returns true.
    void Run(const std::function<bool()>& stop = {});
    // One pass of the loop; returns false when the window was closed.
    bool Step();

    // Longest game step of one frame, in microseconds.
    static constexpr std::int64_t kMaxFrameMicros = 100'000;
    // How long a still screen waits for an event before the next frame, in milliseconds.
    static constexpr int kIdleWaitMs = 50;

    std::int64_t framesDrawn() const { return drawn_; }

private:
    Engine& engine_;
    Window& window_;
    SceneRenderer& renderer_;
    EventPump& pump_;
    std::uint64_t lastSignature_ = 0;
    int stillFrames_ = 0;
    bool dirty_ = true;
    std::int64_t drawn_ = 0;
    std::uint64_t lastFrameTicks_ = 0;
    int captureId_ = 0;
};

}  // namespace engine::sdl
