#pragma once

#include <cstdint>
#include <functional>

#include "engine/time/fixed_stepper.hpp"

namespace engine {
class Engine;
}

namespace engine::sdl {

class EventPump;
class SceneRenderer;
class Window;

// The window's main loop: events, then the fixed ticks that real time says are due (a bounded
// number, measured on the engine's clock by a FixedStepper), then one redraw, only when the
// picture changed. Between ticks the loop waits in the event queue, so input wakes it at once
// and a still screen costs almost no CPU.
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

    // Most ticks run for one drawn frame; real time beyond them is dropped after a stall.
    static constexpr int kMaxTicksPerFrame = FixedStepper::kDefaultMaxTicksPerFrame;
    // How long a still screen waits for an event before the next pass, in milliseconds.
    static constexpr int kIdleWaitMs = 50;

    std::int64_t framesDrawn() const { return drawn_; }
    const FixedStepper& stepper() const { return stepper_; }

private:
    // Measures the real time since the last pass and runs the ticks now due; returns how many.
    int RunDueTicks();
    // Before a pass: waits in the event queue until there is something to do.
    void WaitForWork();
    // Waits in the event queue for at most `ms` milliseconds.
    void WaitForEvent(int ms);

    Engine& engine_;
    Window& window_;
    SceneRenderer& renderer_;
    EventPump& pump_;
    FixedStepper stepper_;
    std::int64_t lastMeasured_ = 0;  // the clock's monotonic reading at the last pass, µs
    std::uint64_t lastSignature_ = 0;
    int stillFrames_ = 0;
    bool dirty_ = true;
    bool idle_ = false;   // the screen stood still for two ticks
    bool paced_ = false;  // the last pass waited for vsync in its present
    std::int64_t drawn_ = 0;
    int captureId_ = 0;
};

}  // namespace engine::sdl
