/*
 * Feeds hand-made SDL events straight into an EventPump and checks what the engine makes of them:
 * taps on a button, recorded input commands, application events and the quit request. The fixture
 * builds a canvas with one button and registers listeners that fill clicks_ and events_. No window
 * or SDL queue is involved, since the tests call Handle directly and it takes effect before the
 * next line, without a frame in between.
 */
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "engine/app/application_events.hpp"
#include "engine/input/input_router.hpp"
#include "engine/sdl/event_pump.hpp"
#include "engine/sdl/sdl_events.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"

namespace velmora::testing {
namespace {

using engine::ApplicationEvent;

// SDL gives finger positions as shares of the window from 0 to 1, not as pixels, unlike the mouse
// events.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

// The two data fields carry a size for resize events; the focus and minimize events sent here
// leave them at zero.
SDL_Event WindowEvent(Uint8 what, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

// A 200x100 button at the top-left corner of a 1280x720 screen.
class EventPumpTest : public EngineTest {
protected:
    // The pump works without a window here, so it gets a null one. The engine belongs to the base
    // fixture and is therefore built before the pump and destroyed after it.
    EventPumpTest() : pump_(eng(), nullptr) {
        engine::GameObject& canvas = scene().CreateRoot("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>().matchWidthOrHeight = 1;
        engine::GameObject& o = canvas.CreateChild("Play");
        auto& rt = o.AddComponent<engine::RectTransform>();
        // With anchors and pivot at the origin the button covers x 0 to 200 and y 0 to 100, so
        // (50, 50) hits it and (600, 400) misses.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.sizeDelta = {200, 100};
        o.AddComponent<engine::Image>();
        button_ = &o.AddComponent<engine::Button>();
        // Both listeners capture the fixture and have to keep working after the constructor
        // returns, as the tests count on them later.
        button_->onClick.AddListener([this] { ++clicks_; }).Release();
        eng()
            .system<engine::ApplicationEvents>()
            .onEvent.AddListener([this](ApplicationEvent e) { events_.push_back(e); })
            .Release();
        Frames(1);
    }

    engine::sdl::EventPump pump_;
    engine::Button* button_ = nullptr;
    int clicks_ = 0;
    std::vector<ApplicationEvent> events_;
};

TEST_F(EventPumpTest, AMouseClickBecomesOneRecordedTapOnRelease) {
    auto& input = eng().system<engine::InputRouter>();
    input.StartRecording();
    pump_.Handle(MouseEvent(SDL_MOUSEBUTTONDOWN, 50, 50));
    EXPECT_EQ(clicks_, 0) << "clicked on press";
    EXPECT_TRUE(button_->isPressed());
    // Two pixels of movement between press and release still make a click, as both points lie on
    // the button.
    pump_.Handle(MouseEvent(SDL_MOUSEBUTTONUP, 52, 50));
    EXPECT_EQ(clicks_, 1);
    ASSERT_EQ(input.recorded().size(), 2u);
    EXPECT_EQ(input.recorded()[0].kind, engine::InputCommandKind::Press);
    EXPECT_EQ(input.recorded()[1].kind, engine::InputCommandKind::Release);
    // A release without a press (the press went to another window) taps nothing.
    pump_.Handle(MouseEvent(SDL_MOUSEBUTTONUP, 50, 50));
    EXPECT_EQ(clicks_, 1);
    // A click outside the button misses it.
    pump_.Handle(MouseEvent(SDL_MOUSEBUTTONDOWN, 600, 400));
    pump_.Handle(MouseEvent(SDL_MOUSEBUTTONUP, 600, 400));
    EXPECT_EQ(clicks_, 1);
}

TEST_F(EventPumpTest, FingersTapAtTheirShareOfTheScreenAndOnlyTheFirstFingerCounts) {
    // (0.05, 0.1) of 1280x720 is (64, 72): on the button.
    pump_.Handle(Finger(SDL_FINGERDOWN, 7, 0.05f, 0.1f));
    pump_.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger is ignored
    // Lifting the second finger must not end the first one's press: finger 7 is still down, so
    // there is no click yet.
    pump_.Handle(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    EXPECT_EQ(clicks_, 0);
    pump_.Handle(Finger(SDL_FINGERUP, 7, 0.05f, 0.1f));
    EXPECT_EQ(clicks_, 1);
    // (0.5, 0.5) is far off the button.
    pump_.Handle(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
    pump_.Handle(Finger(SDL_FINGERUP, 9, 0.5f, 0.5f));
    EXPECT_EQ(clicks_, 1);
}

TEST_F(EventPumpTest, EscapeIsTheBackKeyAndFocusChangesAreBackgroundAndReturn) {
    pump_.Handle(Key(SDLK_ESCAPE));
    pump_.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    pump_.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));  // still in the background: once
    EXPECT_TRUE(eng().system<engine::ApplicationEvents>().inBackground());
    pump_.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // An ordinary key adds no event, which the exact comparison of the whole list would show.
    pump_.Handle(Key(SDLK_a));
    const std::vector<ApplicationEvent> expected = {ApplicationEvent::BackPressed,
                                                    ApplicationEvent::WentToBackground,
                                                    ApplicationEvent::Returned};
    EXPECT_EQ(events_, expected);
}

TEST_F(EventPumpTest, QuitIsReportedAndNothingElseQuits) {
    // Escape only reports the back key; whether to leave is not the pump's decision.
    pump_.Handle(Key(SDLK_ESCAPE));
    EXPECT_FALSE(pump_.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    pump_.Handle(quit);
    EXPECT_TRUE(pump_.quitRequested());
}

}  // namespace
}  // namespace velmora::testing
