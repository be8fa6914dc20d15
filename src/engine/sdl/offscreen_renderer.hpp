#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdl/offscreen_canvas.hpp"
#include "engine/sdl/pixel_image.hpp"
#include "engine/sdl/scene_renderer.hpp"
#include "engine/sdl/sdl_runtime.hpp"

namespace engine {
class Driver;
class Engine;
}  // namespace engine

namespace engine::sdl {

// Renders the engine's frames without any display: headless runs (`velmora --headless --render`),
// screenshots, tests and benchmarks. Sets the engine's Screen to its own size while drawing.
class OffscreenRenderer {
public:
    // Installs itself as the engine's screen capture while alive.
    explicit OffscreenRenderer(Engine& engine, int width = 1280, int height = 720);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool ok() const { return canvas_.ok() && runtime_.ok(); }
    const std::string& error() const { return runtime_.ok() ? canvas_.error() : runtime_.error(); }

    // Draws the current state of the scenes.
    void Render();
    // Draws and reads back the frame.
    std::optional<PixelImage> Capture();
    // Draws and writes the frame as a PNG; returns false (and logs) when it could not.
    bool CaptureToPng(const std::filesystem::path& path);

    // Adds `screenshot FILE` to a headless driver.
    void RegisterDriverCommands(Driver& driver);

    SceneRenderer& scene() { return *scene_; }

private:
    Engine& engine_;
    SdlRuntime runtime_;
    OffscreenCanvas canvas_;
    std::unique_ptr<SceneRenderer> scene_;
    int captureId_ = 0;
};

}  // namespace engine::sdl
