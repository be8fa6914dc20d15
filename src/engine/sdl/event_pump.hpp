#pragma once

#include "engine/math/vec.hpp"

union SDL_Event;

namespace engine {
class Engine;
}

namespace engine::sdl {

class Window;

// Turns SDL's events into the game's input: mouse buttons and fingers become presses, moves and
// releases through the engine's input router (which records them as commands); the wheel
// scrolls; Escape is the back key; F11 toggles full screen; focus loss and regain (or minimising)
// tell the game it went to the background and returned; resizing updates the engine's Screen.
class EventPump {
public:
    // `window` may be null (tests feed events by hand, with points equal to pixels).
    EventPump(Engine& engine, Window* window);

    // Handles one event. Returns true when it may change what is drawn.
    bool Handle(const SDL_Event& event);
    bool quitRequested() const { return quit_; }
    // Copies the window's drawable size into the engine's Screen.
    void SyncScreenSize();

    // Window points to drawable pixels (2 on a typical high-DPI screen).
    Vec2 pixelsPerPoint() const;

private:
    Vec2 FromPoints(float x, float y) const;

    Engine& engine_;
    Window* window_;
    bool quit_ = false;
    bool mouseDown_ = false;
    long long finger_ = -1;  // the finger that drives the pointer; others are ignored
    Vec2 lastMouse_;
};

}  // namespace engine::sdl
