#include "engine/sdl/offscreen_renderer.hpp"

#include "engine/app/screen_capture.hpp"
#include "engine/automation/driver.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/screen.hpp"

namespace engine::sdl {

OffscreenRenderer::OffscreenRenderer(Engine& engine, int width, int height)
    : engine_(engine), runtime_(false), canvas_(width, height) {
    if (ok()) {
        scene_ = std::make_unique<SceneRenderer>(engine_, canvas_.renderer());
        captureId_ = engine_.system<ScreenCapture>().SetCapturer(
            [this](const std::filesystem::path& path) { return CaptureToPng(path); });
    }
}

OffscreenRenderer::~OffscreenRenderer() {
    if (ScreenCapture* capture = engine_.FindSystem<ScreenCapture>()) {
        capture->Clear(captureId_);
    }
}

void OffscreenRenderer::Render() {
    if (!scene_) {
        return;
    }
    engine_.system<Screen>().SetSize(canvas_.width(), canvas_.height());
    scene_->Render();
}

std::optional<PixelImage> OffscreenRenderer::Capture() {
    if (!scene_) {
        Log::Error("cannot capture a frame: ", error());
        return std::nullopt;
    }
    Render();
    return PixelImage::Read(canvas_.renderer());
}

bool OffscreenRenderer::CaptureToPng(const std::filesystem::path& path) {
    auto image = Capture();
    return image && image->SavePng(path);
}

void OffscreenRenderer::RegisterDriverCommands(Driver& driver) {
    driver.Register("screenshot", "screenshot FILE: draws the current frame into the PNG file FILE",
                    [this](const std::vector<std::string>& args) {
                        if (args.size() != 1 || args[0].empty()) {
                            throw DriverError("usage: screenshot FILE");
                        }
                        std::filesystem::path path(args[0]);
                        if (path.extension() != ".png") {
                            throw DriverError("screenshot writes PNG files: name the file *.png");
                        }
                        if (!CaptureToPng(path)) {
                            throw DriverError("could not write the screenshot " + path.string());
                        }
                        return "{\"file\":" + Driver::Quote(path.string()) +
                               ",\"width\":" + std::to_string(canvas_.width()) +
                               ",\"height\":" + std::to_string(canvas_.height()) + "}";
                    });
}

}  // namespace engine::sdl
