/*
 * Plays a session through the real window loop while the recorder writes it to a file, then feeds
 * that file to a second engine without a window and compares where both end. Input travels through
 * SDL's queue, the pump and the loop into the engine, and from there into the recording. The
 * comparison rests on both engines building the same scene and on the recorder's state hash, tick
 * included.
 */
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "common/replay_scene.hpp"
#include "common/test_game.hpp"
#include "engine/input/input_recorder.hpp"
#include "engine/input/replay_player.hpp"
#include "engine/sdl/event_pump.hpp"
#include "engine/sdl/scene_renderer.hpp"
#include "engine/sdl/sdl_events.hpp"
#include "engine/sdl/window.hpp"
#include "engine/sdl/window_loop.hpp"
#include "window_harness.hpp"

namespace velmora::testing {
namespace {

// Taken by value so that callers can pass a temporary; SDL copies the event into its queue.
void Push(SDL_Event e) {
    SDL_PushEvent(&e);
}

void PushMouse(Uint32 type, int x, int y) {
    Push(MouseEvent(type, x, y));
}

void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    Push(e);
}

// A session played in the window (SDL's dummy display, events pushed into SDL's queue as a
// player's would arrive) and recorded, then replayed headless in a fresh engine.
class WindowReplayTest : public ::testing::Test {
protected:
    engine::Engine& eng() { return *engine_; }
    // The screen size is synced before the session begins, so that the recording's header can hold
    // the window's 640. Recording starts before the scene is built, and the replay keeps that
    // order by making its player first.
    void SetUp() override {
        auto engineOptions = TestOptions(data_.path());
        engineOptions.timeSource = clock_;
        engine_ = std::make_unique<engine::Engine>(engineOptions);
        std::string error;
        window_ = OpenTestWindow(error);
        ASSERT_TRUE(window_) << error;
        renderer_ = std::make_unique<engine::sdl::SceneRenderer>(eng(), window_->renderer());
        pump_ = std::make_unique<engine::sdl::EventPump>(eng(), window_.get());
        pump_->SyncScreenSize();
        auto& recorder = eng().system<engine::InputRecorder>();
        recorder.BeginSession();
        ASSERT_TRUE(recorder.StartFile(file_, error)) << error;
        tally_ = &BuildReplayScene(eng());
        loop_ = std::make_unique<engine::sdl::WindowLoop>(eng(), *window_, *renderer_, *pump_);
    }
    // The engine goes last, since loop, pump and renderer refer to it. After that tally_ dangles.
    void TearDown() override {
        loop_.reset();
        pump_.reset();
        renderer_.reset();
        window_.reset();
        engine_.reset();
    }
    // One pass of the loop with one tick's worth of time passed.
    void Step() {
        clock_->Advance(engine::Engine::FrameMicros(eng().time().frameCount()));
        ASSERT_TRUE(StepWindowLoop(*loop_));
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            Step();
        }
    }

    TempDir data_;
    TempDir out_;
    std::shared_ptr<WindowClock> clock_ =
        std::make_shared<WindowClock>(engine::DateTime::FromCivil(2026, 4, 1, 8, 0, 0));
    std::unique_ptr<engine::Engine> engine_;
    // Initialised from out_, which therefore has to be declared above it.
    std::filesystem::path file_ = out_.path() / "window.replay";
    std::unique_ptr<engine::sdl::Window> window_;
    std::unique_ptr<engine::sdl::SceneRenderer> renderer_;
    std::unique_ptr<engine::sdl::EventPump> pump_;
    std::unique_ptr<engine::sdl::WindowLoop> loop_;
    // Borrowed from the scene, not owned.
    InputTally* tally_ = nullptr;
};

TEST_F(WindowReplayTest, ASessionRecordedInTheWindowReplaysHeadlessToTheSameEndState) {
    Steps(20);
    PushMouse(SDL_MOUSEBUTTONDOWN, 30, 20);
    Step();
    // Move and release are queued together for one pass. The pointer has shifted by two pixels and
    // one, and the press still counts as a click.
    PushMouse(SDL_MOUSEMOTION, 32, 21);
    PushMouse(SDL_MOUSEBUTTONUP, 32, 21);
    Steps(50);
    PushKey(SDLK_ESCAPE);
    Steps(45);
    PushMouse(SDL_MOUSEBUTTONDOWN, 60, 30);
    PushMouse(SDL_MOUSEBUTTONUP, 60, 30);
    Steps(30);
    // A copy, so that the numbers stay fixed for the comparison with the replay.
    const TallyCounts played = tally_->counts;
    ASSERT_EQ(played.clicks, 2);
    ASSERT_EQ(played.backs, 1);
    // Taken after 146 passes (20 + 1 + 50 + 45 + 30) and before the file is closed; it is the
    // state the replay must reach.
    const engine::StateHash end = eng().system<engine::InputRecorder>().Hash();
    ASSERT_TRUE(eng().system<engine::InputRecorder>().StopFile());

    engine::ReplayFile file;
    std::string error;
    ASSERT_TRUE(engine::ReadReplayFile(file_, file, error)) << error;
    EXPECT_EQ(file.header.screenWidth, 640);
    EXPECT_TRUE(file.header.systemClock);
    EXPECT_EQ(file.inputs.size(), 6u) << "press, move, release, back, press, release";
    // A folder of its own keeps the played session's stored data out of the replay.
    TempDir data;
    engine::Engine replay(engine::ReplayEngineOptions(file, data.path(), {}));
    engine::ReplayPlayer player(replay, file);
    InputTally& tally = BuildReplayScene(replay);
    const engine::ReplayOutcome outcome = player.Run();
    EXPECT_TRUE(outcome.ok) << outcome.Describe();
    EXPECT_EQ(outcome.ticks, end.tick);
    EXPECT_EQ(replay.system<engine::InputRecorder>().Hash(), end);
    EXPECT_EQ(tally.counts.clicks, played.clicks);
    EXPECT_EQ(tally.counts.lastClickTick, played.lastClickTick);
    EXPECT_EQ(tally.counts.backs, 1);
}

}  // namespace
}  // namespace velmora::testing
