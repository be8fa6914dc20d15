#include "engine/sdl/window_loop.hpp"

#include <SDL.h>

#include "engine/app/screen_capture.hpp"
#include "engine/engine.hpp"
#include "engine/sdl/event_pump.hpp"
#include "engine/sdl/pixel_image.hpp"
#include "engine/sdl/scene_renderer.hpp"
#include "engine/sdl/window.hpp"

namespace engine::sdl {

WindowLoop::WindowLoop(Engine& engine, Window& window, SceneRenderer& renderer, EventPump& pump)
    : engine_(engine),
      window_(window),
      renderer_(renderer),
      pump_(pump),
      stepper_(engine.time().frameCount(), kMaxTicksPerFrame),
      lastMeasured_(engine.timeSource().MonotonicMicros()) {
    pump_.SyncScreenSize();
    // A capture draws the frame into the back buffer and reads it back; the next present shows
    // that same frame, so the player sees nothing of it.
    captureId_ =
        engine_.system<ScreenCapture>().SetCapturer([this](const std::filesystem::path& path) {
            renderer_.Render();
            auto image = PixelImage::Read(window_.renderer());
            dirty_ = true;
            return image && image->SavePng(path);
        });
}

WindowLoop::~WindowLoop() {
    if (ScreenCapture* capture = engine_.FindSystem<ScreenCapture>()) {
        capture->Clear(captureId_);
    }
}

int WindowLoop::RunDueTicks() {
    const std::int64_t now = engine_.timeSource().MonotonicMicros();
    const int due = stepper_.Advance(now - lastMeasured_);
    lastMeasured_ = now;
    for (int i = 0; i < due; ++i) {
        engine_.Frame();
    }
    return due;
}

void WindowLoop::WaitForEvent(int ms) {
    SDL_Event event;
    if (ms > 0 && SDL_WaitEventTimeout(&event, ms)) {
        dirty_ |= pump_.Handle(event);
    }
}

void WindowLoop::WaitForWork() {
    if (dirty_) {
        return;
    }
    if (idle_) {
        // After two identical ticks nothing moves: wait for input (or a while, for game time to
        // bring a change) instead of spinning at the refresh rate. The ticks of the wait run
        // after it, in one pass.
        WaitForEvent(kIdleWaitMs);
    } else if (!paced_) {
        // Nothing paced the last pass (no vsync, or nothing drawn): wait until the next tick is
        // due, in the event queue so that input still wakes the loop at once.
        const std::int64_t since = engine_.timeSource().MonotonicMicros() - lastMeasured_;
        const std::int64_t until = stepper_.microsUntilNextTick() - since;
        WaitForEvent(static_cast<int>((until + 999) / 1000));
    }
}

bool WindowLoop::Step() {
    WaitForWork();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        dirty_ |= pump_.Handle(event);
    }
    if (pump_.quitRequested()) {
        return false;
    }
    const int ticks = RunDueTicks();
    // A change made outside a tick (input handled as it arrived) is drawn as well; only ticks
    // count towards a still screen, so a pass that came too early for a tick changes nothing.
    const std::uint64_t signature = renderer_.Signature();
    const bool changed = signature != lastSignature_;
    lastSignature_ = signature;
    if (changed || dirty_) {
        stillFrames_ = 0;
    } else if (ticks > 0) {
        ++stillFrames_;
    }
    bool drew = false;
    if (changed || dirty_ || (ticks > 0 && stillFrames_ < 2)) {
        renderer_.Render();
        window_.Present();  // paced by vsync where the display offers it
        ++drawn_;
        drew = true;
    }
    dirty_ = false;
    idle_ = stillFrames_ >= 2;
    paced_ = drew && window_.vsync();
    return !pump_.quitRequested();
}

void WindowLoop::Run(const std::function<bool()>& stop) {
    while (!(stop && stop()) && Step()) {
    }
}

}  // namespace engine::sdl
