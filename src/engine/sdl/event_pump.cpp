/*
 * Translates one SDL event at a time into router calls, application events or a resize command.
 * Mouse positions arrive in window points and are scaled to drawable pixels, while finger
 * positions are scaled by the engine's Screen size, so that size has to be in step with the
 * window. mouseDown_ and finger_ remember which press is in progress, which pairs a release with
 * the press it ends. The result of Handle tells the caller whether a redraw may be needed; a quit
 * is only noted in a flag.
 */
#include "engine/sdl/event_pump.hpp"

#include <SDL.h>

#include "engine/app/application_events.hpp"
#include "engine/engine.hpp"
#include "engine/input/input_recorder.hpp"
#include "engine/input/input_router.hpp"
#include "engine/sdl/window.hpp"
#include "engine/ui/screen.hpp"

namespace engine::sdl {
namespace {

constexpr float kWheelPixels = 40;  // pixels scrolled per wheel notch

}  // namespace

EventPump::EventPump(Engine& engine, Window* window) : engine_(engine), window_(window) {}

Vec2 EventPump::pixelsPerPoint() const {
    if (!window_) {
        return {1, 1};
    }
    int pw = 0, ph = 0, w = 0, h = 0;
    window_->PixelSize(pw, ph);
    window_->PointSize(w, h);
    // A window without a size would divide by zero below, so the scale falls back to 1.
    if (w <= 0 || h <= 0) {
        return {1, 1};
    }
    // A window 800 points wide with 1600 drawable pixels gives 2, so a click at x = 100 lands on
    // pixel 200.
    return {static_cast<float>(pw) / static_cast<float>(w),
            static_cast<float>(ph) / static_cast<float>(h)};
}

Vec2 EventPump::FromPoints(float x, float y) const {
    Vec2 s = pixelsPerPoint();
    return {x * s.x, y * s.y};
}

void EventPump::SyncScreenSize() {
    if (window_) {
        int w = 0, h = 0;
        window_->PixelSize(w, h);
        const Screen& screen = engine_.system<Screen>();
        // SDL can report one resize through two event kinds; comparing first keeps a size the
        // screen already has from becoming another command.
        if (w != screen.width() || h != screen.height()) {
            // A resize is an input: the layout and every hit test depend on it.
            InputCommand resize;
            resize.kind = InputCommandKind::Resize;
            resize.width = w;
            resize.height = h;
            engine_.system<InputRecorder>().Apply(resize);
        }
    }
}

bool EventPump::Handle(const SDL_Event& e) {
    InputRouter& input = engine_.system<InputRouter>();
    ApplicationEvents& app = engine_.system<ApplicationEvents>();
    const Screen& screen = engine_.system<Screen>();
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            return false;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also synthesises mouse events from touches, marked SDL_TOUCH_MOUSEID. They are
            // dropped here because the finger cases handle the same touch, which would otherwise
            // press twice.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                !mouseDown_) {
                mouseDown_ = true;
                lastMouse_ =
                    FromPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                input.Press(lastMouse_);
            }
            return true;
        case SDL_MOUSEMOTION:
            // Motion with no button held is not passed on and asks for no redraw.
            if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID) {
                lastMouse_ =
                    FromPoints(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                input.Move(lastMouse_);
                return true;
            }
            return false;
        case SDL_MOUSEBUTTONUP:
            // Only a press that was accepted gets a release; a stray button-up leaves the router
            // alone.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                mouseDown_) {
                mouseDown_ = false;
                input.Release(
                    FromPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            return true;
        case SDL_MOUSEWHEEL: {
            // The scroll goes to whatever lies under the cursor, so its position is asked for in
            // points and converted like a click.
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            // A flipped wheel reports its amounts negated, and this turns them back: preciseY of
            // 0.5 scrolls 20 pixels normally and -20 when flipped.
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.Scroll(FromPoints(static_cast<float>(mx), static_cast<float>(my)),
                         Vec2{e.wheel.preciseX * kWheelPixels * sign,
                              e.wheel.preciseY * kWheelPixels * sign});
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are 0..1 of the window: scale to the drawable size.
            Vec2 p{e.tfinger.x * static_cast<float>(screen.width()),
                   e.tfinger.y * static_cast<float>(screen.height())};
            // On a screen 1280 wide, a finger at 0.25 gives x = 320.
            long long id = static_cast<long long>(e.tfinger.fingerId);
            // A finger takes the pointer only while no other finger (finger_ is -1) and no mouse
            // button holds it. Later fingers match none of the three branches until that one
            // lifts.
            if (e.type == SDL_FINGERDOWN && finger_ < 0 && !mouseDown_) {
                finger_ = id;
                input.Press(p);
            } else if (e.type == SDL_FINGERMOTION && id == finger_) {
                input.Move(p);
            } else if (e.type == SDL_FINGERUP && id == finger_) {
                finger_ = -1;
                input.Release(p);
            }
            return true;
        }
        case SDL_KEYDOWN:
            // Auto-repeat is ignored, so holding Escape raises BackPressed once and holding F11
            // toggles once.
            if (e.key.repeat) {
                return false;
            }
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                app.Raise(ApplicationEvent::BackPressed);
                return true;
            }
            if (e.key.keysym.sym == SDLK_F11 && window_) {
                window_->ToggleFullscreen();
                return true;
            }
            return false;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    app.Raise(ApplicationEvent::WentToBackground);
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    app.Raise(ApplicationEvent::Returned);
                    return true;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    SyncScreenSize();
                    return true;
                // Nothing in the game changed, but the window's contents need to be drawn again.
                case SDL_WINDOWEVENT_EXPOSED:
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

}  // namespace engine::sdl
