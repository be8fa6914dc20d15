#pragma once

#include "engine/engine_system.hpp"

namespace engine {

// The size of the window in pixels (1280x720 when headless). The window backend updates it when
// the window is resized; tests set it to try other screen shapes. Reached as
// engine.system<Screen>().
class Screen : public EngineSystem {
public:
    explicit Screen(Engine&) {}

    int width() const { return width_; }
    int height() const { return height_; }
    void SetSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }

private:
    int width_ = 1280;
    int height_ = 720;
};

}  // namespace engine
