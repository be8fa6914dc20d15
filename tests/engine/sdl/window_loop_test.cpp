/*
 * Drives the window loop one pass at a time on a hidden 640x360 window and checks when it draws,
 * how many ticks it runs, and how it ends. The fixture builds window, renderer, pump and loop over
 * one engine; a test moves the manual clock through the fixture's Step and reads back frame counts
 * and the window's state. Some tests hand events straight to the pump, others put them in SDL's
 * queue for the loop to find. The last test needs no fixture: it opens a window with the display
 * variables cleared.
 */
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "engine/log/log.hpp"
#include "engine/sdl/event_pump.hpp"
#include "engine/sdl/scene_renderer.hpp"
#include "engine/sdl/window.hpp"
#include "engine/sdl/window_loop.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"
#include "window_harness.hpp"

namespace velmora::testing {
namespace {

// The window loop on SDL's dummy display, driven by the manual clock. Each step is given a queued
// event of no meaning to the game, so that the loop's waits return at once instead of sleeping.
// Unless told otherwise, a step finds one tick's worth of real time passed.
class WindowLoopTest : public EngineTest {
protected:
    // The order follows the references: renderer and pump need the engine and window, and the loop
    // borrows all of them. When the window fails to open, the assertion leaves the other pointers
    // null.
    void SetUp() override {
        std::string error;
        window_ = OpenTestWindow(error);
        ASSERT_TRUE(window_) << error;
        renderer_ = std::make_unique<engine::sdl::SceneRenderer>(eng(), window_->renderer());
        pump_ = std::make_unique<engine::sdl::EventPump>(eng(), window_.get());
        loop_ = std::make_unique<engine::sdl::WindowLoop>(eng(), *window_, *renderer_, *pump_);
    }
    // Reverse of SetUp, so nothing outlives what it borrows. It also runs after a failed SetUp,
    // where resetting a null pointer does nothing.
    void TearDown() override {
        loop_.reset();
        pump_.reset();
        renderer_.reset();
        window_.reset();
    }
    bool Step(std::optional<engine::Micros> elapsed = std::nullopt) {
        // The test is for a given value, not a non-zero one: Step(0) means no time passed, while
        // Step() advances by the length of the tick that comes next.
        clock().Advance(elapsed ? *elapsed
                                : engine::Engine::FrameMicros(eng().time().frameCount()));
        SDL_Event nudge{};
        nudge.type = SDL_USEREVENT;
        SDL_PushEvent(&nudge);
        // A second copy is queued so that one remains if a wait takes the first; the flush below
        // keeps leftovers out of the next step.
        SDL_PushEvent(&nudge);
        bool running = loop_->Step();
        SDL_FlushEvent(SDL_USEREVENT);
        return running;
    }

    std::unique_ptr<engine::sdl::Window> window_;
    std::unique_ptr<engine::sdl::SceneRenderer> renderer_;
    std::unique_ptr<engine::sdl::EventPump> pump_;
    std::unique_ptr<engine::sdl::WindowLoop> loop_;
};

TEST_F(WindowLoopTest, AStillScreenStopsRedrawingAndAChangeRedrawsIt) {
    EXPECT_EQ(eng().system<engine::Screen>().width(), 640);
    engine::GameObject& canvas = scene().CreateRoot("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& bar = canvas.CreateChild("Bar");
    bar.AddComponent<engine::RectTransform>().Stretch(10, 10, 10, 10);
    auto& image = bar.AddComponent<engine::Image>();
    image.type = engine::ImageType::Filled;

    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(Step());
    }
    // The count after ten passes is the baseline: ten more must add nothing, and the fill change
    // must add exactly one.
    auto drawn = loop_->framesDrawn();
    EXPECT_LE(drawn, 3) << "a still screen kept redrawing";
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(Step());
    }
    EXPECT_EQ(loop_->framesDrawn(), drawn);

    image.SetFillAmount(0.5f);
    ASSERT_TRUE(Step());
    EXPECT_EQ(loop_->framesDrawn(), drawn + 1);
}

TEST_F(WindowLoopTest, RunsTheTicksRealTimeMakesDueAtMostFiveADrawnFrame) {
    ASSERT_TRUE(Step(0));
    EXPECT_EQ(eng().time().frameCount(), 0) << "no time passed, no tick";
    // 10 ms is less than a tick, but it is carried over: with the next 40 ms it makes the 50 ms
    // that give three ticks.
    ASSERT_TRUE(Step(10'000));
    EXPECT_EQ(eng().time().frameCount(), 0);
    ASSERT_TRUE(Step(40'000));
    EXPECT_EQ(eng().time().frameCount(), 3) << "50 ms make three ticks";

    engine::ScopedLogCapture log(engine::LogLevel::Warning);
    ASSERT_TRUE(Step(2'000'000));
    // Two seconds would be about 120 ticks; the pass runs five, so the count goes from 3 to 8. The
    // next ordinary step gives 9, which shows that no backlog was kept.
    EXPECT_EQ(eng().time().frameCount(), 8);
    EXPECT_TRUE(log.Contains("dropped")) << "a stall is said, not replayed";
    engine::Micros ticks = 0;
    for (std::int64_t k = 0; k < 8; ++k) {
        ticks += engine::Engine::FrameMicros(k);
    }
    EXPECT_EQ(eng().time().realMicros(), ticks) << "real time inside the game moves by ticks only";
    ASSERT_TRUE(Step());
    EXPECT_EQ(eng().time().frameCount(), 9);
}

TEST_F(WindowLoopTest, F11TogglesFullScreenAndResizingReachesTheScreen) {
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    pump_->Handle(f11);
    EXPECT_TRUE(window_->fullscreen());
    pump_->Handle(f11);
    EXPECT_FALSE(window_->fullscreen());

    SDL_SetWindowSize(window_->handle(), 800, 600);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // The event carries no size of its own, so the 800x600 expected below has to come from the
    // window.
    pump_->Handle(resized);
    EXPECT_EQ(eng().system<engine::Screen>().width(), 800);
    EXPECT_EQ(eng().system<engine::Screen>().height(), 600);
}

TEST_F(WindowLoopTest, ClosingTheWindowEndsTheLoop) {
    ASSERT_TRUE(Step());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The loop is stepped directly: the quit event is already queued, so no nudge is needed to end
    // a wait.
    EXPECT_FALSE(loop_->Step());
}

// Saves, clears and restores the variables that tell SDL where to show a window.
class NoDisplayScope {
public:
    // Each value is copied into a string before unsetenv, because the pointer from getenv may not
    // survive the change. An unset variable is kept as nullopt, apart from one set to an empty
    // text.
    NoDisplayScope() {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
    }
    // Variables that were unset before are left alone rather than set to an empty text.
    ~NoDisplayScope() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name, value->c_str(), 1);
            }
        }
    }

private:
    static constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(WindowOpen, WithoutADisplayItSaysSoInOneLinePointingToHeadless) {
    // Declared first and so destroyed last: the environment comes back after the window pointer is
    // gone.
    NoDisplayScope noDisplay;
    std::string error;
    auto window = engine::sdl::Window::Open({}, error);
    EXPECT_EQ(window, nullptr);
    EXPECT_NE(error.find("velmora --headless"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace velmora::testing
