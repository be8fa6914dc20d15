#pragma once

#include "engine/engine_system.hpp"
#include "engine/math/vec.hpp"

namespace engine {

// The camera over the world. World x and y are pixels of the reference 1280x720 view, y downwards
// (as on screen); `center` is the world point shown at the middle of the screen, and the view
// always shows the whole 1280x720 reference view: 720 world units of height on screens of 16:9
// or wider (which show more of the world to the sides), 1280 of width on narrower ones (which
// show more above and below).
// Reached as engine.system<WorldView>().
class WorldView : public EngineSystem {
public:
    explicit WorldView(Engine& engine) : engine_(engine) {}

    Vec2 center{640, 360};

    // Screen pixels per world unit.
    float pixelsPerUnit() const;
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;

private:
    Engine& engine_;
};

}  // namespace engine
