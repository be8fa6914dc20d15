#pragma once

#include <filesystem>
#include <functional>

#include "engine/engine_system.hpp"

namespace engine {

// Writes the current frame to a PNG file, for the share sheet and the headless driver's
// screenshots. The renderer in use (the window, or an offscreen one) installs the capturer; a game
// without a renderer cannot capture. Reached as engine.system<ScreenCapture>().
class ScreenCapture : public EngineSystem {
public:
    using Capturer = std::function<bool(const std::filesystem::path&)>;

    explicit ScreenCapture(Engine&) {}

    // Installs the renderer's capturer (an empty one removes it). Returns an id for Clear, so a
    // renderer that goes away removes only its own capturer.
    int SetCapturer(Capturer capturer) {
        capturer_ = std::move(capturer);
        return ++owner_;
    }
    void Clear(int id) {
        if (id == owner_) {
            capturer_ = nullptr;
        }
    }
    bool available() const { return static_cast<bool>(capturer_); }

    // Draws the current frame into `path`; false (and a line in the log) when there is no renderer
    // or the file could not be written.
    bool CaptureToPng(const std::filesystem::path& path);

private:
    Capturer capturer_;
    int owner_ = 0;
};

}  // namespace engine
