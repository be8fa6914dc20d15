// The game itself played in a window (SDL's dummy display, a player's clicks pushed into SDL's
// queue) and recorded with the window's clock, then replayed by `velmora --headless --replay`:
// the replay reaches the same end state, hash for hash.
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "common/run_velmora.hpp"
#include "common/test_game.hpp"
#include "core/game.hpp"
#include "core/scene_controller.hpp"
#include "engine/input/input_recorder.hpp"
#include "engine/input/replay_file.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/sdl/event_pump.hpp"
#include "engine/sdl/scene_renderer.hpp"
#include "engine/sdl/window.hpp"
#include "engine/sdl/window_loop.hpp"
#include "engine/ui/rect_transform.hpp"
#include "level/game_controller.hpp"
#include "sdl_events.hpp"
#include "window_harness.hpp"

namespace velmora::testing {
namespace {

// Builds the parts in the order they depend on each other: the game with its engine, the window,
// the renderer and pump that use both, and last the loop that refers to all of them.
class GameWindowReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto options = TestOptions(dir_.path() / "data");
        // The game and the test share this clock, so the game's time moves only when Step advances
        // it.
        options.timeSource = clock_;
        options.headless = false;
        game_ = std::make_unique<Game>(options);
        game_->SetAdsMode(AdsMode::None);
        std::string error;
        window_ = OpenTestWindow(error);
        ASSERT_TRUE(window_) << error;
        renderer_ = std::make_unique<engine::sdl::SceneRenderer>(eng(), window_->renderer());
        pump_ = std::make_unique<engine::sdl::EventPump>(eng(), window_.get());
        // Click aims with ScreenRect, so the engine's idea of the screen size has to agree with
        // the window before anything is clicked.
        pump_->SyncScreenSize();
        auto& recorder = eng().system<engine::InputRecorder>();
        // The session begins before Boot, while the file is opened only after it; keep both on
        // their side of Boot.
        recorder.BeginSession();
        game_->Boot();
        ASSERT_TRUE(recorder.StartFile(file_, error)) << error;
        loop_ = std::make_unique<engine::sdl::WindowLoop>(eng(), *window_, *renderer_, *pump_);
    }
    void TearDown() override {
        // The reverse of SetUp, since the loop refers to the pump, renderer and window, and all of
        // them to the engine inside the game. After a failed SetUp some pointers are still null,
        // and resetting those does nothing.
        loop_.reset();
        pump_.reset();
        renderer_.reset();
        window_.reset();
        game_.reset();
    }
    engine::Engine& eng() { return game_->engine(); }

    // One pass of the window's loop with one tick's worth of time passed.
    void Step() {
        clock_->Advance(engine::Engine::FrameMicros(eng().time().frameCount()));
        // A failed ASSERT leaves only this function, not the test, so callers go on to their next
        // statement.
        ASSERT_TRUE(StepWindowLoop(*loop_));
    }
    // Looks before each pass, so a scene that has already settled costs no step. With maxPasses 1
    // it looks once, steps once and returns false if the scene was not there at that look.
    bool StepUntilSettled(const std::string& scene, int maxPasses) {
        for (int i = 0; i < maxPasses; ++i) {
            const engine::Scene* active = eng().scenes().activeScene();
            const SceneController* scenes = SceneController::Instance(eng());
            // The name alone is not enough: the scene may be active while the controller is still
            // changing, and a click could then come too early.
            if (active && active->name() == scene && scenes && !scenes->isChanging()) {
                return true;
            }
            Step();
        }
        return false;
    }
    // A player's click on a button, where the window shows it.
    void Click(const std::string& name) {
        const engine::GameObject* button = eng().scenes().Find(name);
        ASSERT_NE(button, nullptr) << name;
        const engine::Vec2 point =
            button->GetComponent<engine::RectTransform>()->ScreenRect().center();
        const int x = static_cast<int>(point.x);
        const int y = static_cast<int>(point.y);
        ASSERT_TRUE(button->activeInHierarchy()) << name;
        SDL_Event down = MouseEvent(SDL_MOUSEBUTTONDOWN, x, y);
        // SDL copies the event into its queue, so a local is enough. Press and release go into
        // separate passes, so the game runs a tick with the button held.
        SDL_PushEvent(&down);
        Step();
        SDL_Event up = MouseEvent(SDL_MOUSEBUTTONUP, x, y);
        SDL_PushEvent(&up);
        Step();
    }

    TempDir dir_;
    // Initialised from dir_, which must therefore stay declared above it.
    std::filesystem::path file_ = dir_.path() / "window.replay";
    // A fixed start time keeps the session independent of the machine's own clock.
    std::shared_ptr<WindowClock> clock_ =
        std::make_shared<WindowClock>(engine::DateTime::FromCivil(2026, 12, 24, 18, 0, 0));
    std::unique_ptr<Game> game_;
    std::unique_ptr<engine::sdl::Window> window_;
    std::unique_ptr<engine::sdl::SceneRenderer> renderer_;
    std::unique_ptr<engine::sdl::EventPump> pump_;
    std::unique_ptr<engine::sdl::WindowLoop> loop_;
};

TEST_F(GameWindowReplayTest, APlayerSessionInTheWindowReplaysHeadlessToTheSameEndState) {
    // 60 * 30 is 1800 passes, a limit of 30 s of game ticks; the loop stops as soon as the scene
    // has settled.
    ASSERT_TRUE(StepUntilSettled("Splash", 60 * 30));
    for (int i = 0; i < 60; ++i) {
        Step();  // the save loads and the splash's button comes up
    }
    // A fresh player goes from the splash straight into the first level, on the player's click.
    EXPECT_FALSE(StepUntilSettled("Hotel_1_1", 1));
    Click("SplashCanvas/PlayButton");
    ASSERT_TRUE(StepUntilSettled("Hotel_1_1", 60 * 30)) << "the click reached the splash's button";
    for (int i = 0; i < 60; ++i) {
        Step();
    }
    ASSERT_NE(GameController::Instance(eng()), nullptr);
    EXPECT_NE(GameController::Instance(eng())->phase(), GameController::Phase::Playing)
        << "the target card holds the level until the player's click";
    Click("TargetPlayButton");
    for (int i = 0; i < 300; ++i) {
        Step();
    }
    EXPECT_EQ(GameController::Instance(eng())->phase(), GameController::Phase::Playing);
    // Taken before the recording stops and with no step in between, so its tick is the last one
    // the replay has to reach.
    const engine::StateHash end = eng().system<engine::InputRecorder>().Hash();
    ASSERT_TRUE(eng().system<engine::InputRecorder>().StopFile());

    engine::ReplayFile file;
    std::string error;
    ASSERT_TRUE(engine::ReadReplayFile(file_, file, error)) << error;
    EXPECT_TRUE(file.header.systemClock);
    EXPECT_EQ(file.inputs.size(), 4u) << "both clicks' presses and releases are recorded";

    // The replay runs in a process of its own, so nothing but the file carries over from the
    // window session.
    const RunResult replayed = RunVelmora("--headless --replay " + Quoted(file_), "", dir_.path());
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    // The comma after the tick count matters: without it an expected 250 would also match 2500.
    EXPECT_NE(replayed.out.find("{\"ok\":true,\"ticks\":" + std::to_string(end.tick) + ","),
              std::string::npos)
        << replayed.out;
}

}  // namespace
}  // namespace velmora::testing
