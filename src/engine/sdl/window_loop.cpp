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
    : engine_(engine), window_(window), renderer_(renderer), pump_(pump) {
    engine_.time().SetMaxDeltaMicros(kMaxFrameMicros);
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

bool WindowLoop::Step() {
    SDL_Event event;
    // After two identical frames nothing moves: wait for input (or the next game tick) instead of
    // spinning at the refresh rate.
    if (stillFrames_ >= 2 && !dirty_) {
        if (SDL_WaitEventTimeout(&event, kIdleWaitMs)) {
            dirty_ |= pump_.Handle(event);
        }
    }
    while (SDL_PollEvent(&event)) {
        dirty_ |= pump_.Handle(event);
    }
    if (pump_.quitRequested()) {
        return false;
    }
    engine_.Frame();
    std::uint64_t signature = renderer_.Signature();
    if (signature != lastSignature_ || dirty_) {
        stillFrames_ = 0;
    } else {
        ++stillFrames_;
    }
    lastSignature_ = signature;
    if (stillFrames_ < 2 || dirty_) {
        renderer_.Render();
        window_.Present();  // paced by vsync where the display offers it
        ++drawn_;
    }
    dirty_ = false;
    if (!window_.vsync()) {
        // No vsync (a virtual display, a software renderer): hold the loop near 60 frames per
        // second by waiting in the event queue, so that input still wakes it at once.
        std::uint64_t now = SDL_GetTicks64();
        std::uint64_t due = lastFrameTicks_ + 16;
        if (now < due && SDL_WaitEventTimeout(&event, static_cast<int>(due - now))) {
            dirty_ |= pump_.Handle(event);
        }
        lastFrameTicks_ = SDL_GetTicks64();
    }
    return !pump_.quitRequested();
}

void WindowLoop::Run(const std::function<bool()>& stop) {
    while (!(stop && stop()) && Step()) {
    }
}

}  // namespace engine::sdl
