#pragma once

#include "engine/engine_system.hpp"
#include "engine/event/signal.hpp"

namespace engine {

// What the platform tells the game about the application itself, as a phone would.
enum class ApplicationEvent {
    WentToBackground,  // the window lost focus or was minimised: pause, save
    Returned,          // the window has focus again
    BackPressed,       // the back key (Escape on a desktop): close the top panel or pause
};

const char* ToString(ApplicationEvent event);

// The application's notifications, raised by the window backend (and by tests or the headless
// driver standing in for it). Reached as engine.system<ApplicationEvents>().
class ApplicationEvents : public EngineSystem {
public:
    explicit ApplicationEvents(Engine&) {}

    Signal<ApplicationEvent> onEvent;

    bool inBackground() const { return inBackground_; }

    // Raises `event`; going to the background twice (or returning twice) raises it once.
    void Raise(ApplicationEvent event) {
        if (event == ApplicationEvent::WentToBackground || event == ApplicationEvent::Returned) {
            bool background = event == ApplicationEvent::WentToBackground;
            if (background == inBackground_) {
                return;
            }
            inBackground_ = background;
        }
        onEvent.Invoke(event);
    }

private:
    bool inBackground_ = false;
};

}  // namespace engine
