#pragma once

#include <memory>
#include <string>

#include <SDL.h>

#include "engine/engine.hpp"
#include "engine/sdl/window.hpp"
#include "engine/sdl/window_loop.hpp"
#include "engine/time/date_time.hpp"
#include "engine/time/time_source.hpp"

namespace velmora::testing {

// A clock that is not the manual one, as the system clock is not: a session on it is recorded as
// a window's (its wall clock outside the hashes, followed on replay). The test moves it.
class WindowClock final : public engine::TimeSource {
public:
    explicit WindowClock(engine::DateTime start) : start_(start) {}
    engine::Micros MonotonicMicros() const override { return monotonic_; }
    engine::DateTime UtcNow() const override {
        return engine::DateTime(start_.micros() + monotonic_);
    }
    engine::Micros LocalOffsetMicros() const override { return 0; }
    void Advance(engine::Micros micros) { monotonic_ += micros; }

private:
    engine::DateTime start_;
    engine::Micros monotonic_ = 0;
};

// A hidden 640x360 window on SDL's dummy display; null with `error` when none opens.
inline std::unique_ptr<engine::sdl::Window> OpenTestWindow(std::string& error) {
    engine::sdl::WindowOptions options;
    options.hidden = true;
    options.width = 640;
    options.height = 360;
    return engine::sdl::Window::Open(options, error);
}

// One pass of the loop. A queued event of no meaning to the game goes with it, so that the loop's
// waits return at once instead of sleeping; false when the loop was asked to quit.
inline bool StepWindowLoop(engine::sdl::WindowLoop& loop) {
    SDL_Event nudge{};
    nudge.type = SDL_USEREVENT;
    SDL_PushEvent(&nudge);
    const bool running = loop.Step();
    SDL_FlushEvent(SDL_USEREVENT);
    return running;
}

}  // namespace velmora::testing
