/*
 * Checks that game time stands still while at least one FreezeHold exists and that real time keeps
 * running. Holds are counted by the engine's Time and end through Release, destruction or being
 * assigned over. The tests step whole ticks and compare game and real microseconds, first on the
 * clock itself, then through components, waits and tweens. The last ones cover ownership: a hold
 * that outlives its owner's scene is logged by name, and a hold may outlive the engine.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/test_game.hpp"
#include "engine/log/log.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"

namespace velmora::testing {
namespace {

namespace wait = engine::wait;

class FreezeTest : public EngineTest {
protected:
    engine::Time& time() { return eng().time(); }
    // Game time the next tick will add when play runs at scale 1, µs.
    engine::Micros NextTick() { return engine::Engine::FrameMicros(time().frameCount()); }
};

TEST_F(FreezeTest, TwoScreensHoldingAFreezeStopGameTimeUntilBothRelease) {
    time().SetTimeScale(2);  // a speed-up survives the freeze untouched
    // The optional lets the test end this hold by destroying it, while popup ends through Release,
    // so both ways are covered.
    std::optional<engine::FreezeHold> pause = time().Freeze("pause");
    engine::FreezeHold popup = time().Freeze("pop-up");
    // The times below are sampled after this frame, so they are compared from a point inside the
    // freeze.
    Frames(1);
    const engine::Micros game = time().gameMicros();
    const engine::Micros real = time().realMicros();
    EXPECT_EQ(time().freezeReasons(), (std::vector<std::string>{"pause", "pop-up"}));

    Seconds(1);
    EXPECT_EQ(time().gameMicros(), game);
    EXPECT_EQ(time().deltaTime(), 0);
    EXPECT_EQ(time().realMicros(), real + engine::kMicrosPerSecond) << "real time runs meanwhile";

    pause.reset();
    Seconds(1);
    EXPECT_EQ(time().gameMicros(), game) << "one screen still holds it";
    EXPECT_TRUE(time().frozen());
    EXPECT_EQ(time().freezeReasons(), (std::vector<std::string>{"pop-up"}));

    popup.Release();
    EXPECT_FALSE(popup.held());
    EXPECT_FALSE(time().frozen());
    // Read before the frame runs, because NextTick depends on frameCount and ticks differ in
    // length (16666 or 16667 µs).
    const engine::Micros tick = NextTick();
    Frames(1);
    EXPECT_EQ(time().gameMicros(), game + 2 * tick) << "runs again, at the scale it had";
    EXPECT_FLOAT_EQ(time().timeScale(), 2);
}

// Takes a hold on one tick and releases it on another, from Update; records each tick's game step.
class FreezingScreen : public engine::Component {
public:
    std::int64_t freezeOnTick = -1;
    std::int64_t releaseOnTick = -1;
    std::vector<engine::Micros> gameSteps;  // by tick index, µs

protected:
    void Update() override {
        // During Update the count already includes the running tick, so one less is its index from
        // zero, which matches the index into gameSteps.
        const std::int64_t tick = time().frameCount() - 1;
        if (tick == freezeOnTick) {
            hold_ = engine().time().Freeze("screen", gameObject());
        }
        if (tick == releaseOnTick) {
            hold_.Release();
        }
    }
    void LateUpdate() override { gameSteps.push_back(time().gameDeltaMicros()); }

private:
    engine::FreezeHold hold_;
};

TEST_F(FreezeTest, AHoldTakesEffectFromTheNextTickAndSoDoesItsRelease) {
    auto& screen = scene().CreateRoot("Screen").AddComponent<FreezingScreen>();
    screen.freezeOnTick = 3;
    screen.releaseOnTick = 7;
    Frames(10);
    ASSERT_EQ(screen.gameSteps.size(), 10u);
    for (std::int64_t k = 0; k < 10; ++k) {
        // The hold taken in tick 3 leaves that tick at full length and zeroes ticks 4 to 7; the
        // release in tick 7 shows from tick 8.
        const bool frozen = k >= 4 && k <= 7;
        EXPECT_EQ(screen.gameSteps[k], frozen ? 0 : engine::Engine::FrameMicros(k)) << "tick " << k;
    }
}

// Routines and tweens in game time and in real time, started together.
class Waiter : public engine::Component {
public:
    // Stays -1 until the wait ends, then holds the frame count at that moment.
    std::int64_t gameDoneAt = -1;
    std::int64_t realDoneAt = -1;
    engine::Routine Game(double seconds) {
        co_await wait::Seconds(seconds);
        gameDoneAt = time().frameCount();
    }
    engine::Routine Real(double seconds) {
        co_await wait::RealSeconds(seconds);
        realDoneAt = time().frameCount();
    }
};

TEST_F(FreezeTest, FrozenPlayHoldsGameTimeWaitsAndTweensWhileRealTimeOnesRun) {
    engine::GameObject& object = scene().CreateRoot("Waiter");
    auto& waiter = object.AddComponent<Waiter>();
    auto& image = object.AddComponent<engine::Image>();
    engine::GameObject& mover = scene().CreateRoot("Mover");
    auto& tweens = eng().system<engine::Tweens>();
    std::optional<engine::FreezeHold> hold = time().Freeze("pause");
    waiter.StartRoutine(waiter.Game(0.5));
    waiter.StartRoutine(waiter.Real(0.5));
    // SetUnscaled puts the fade on real time. The move below keeps to game time, so it must stay
    // at its start until the hold is gone.
    tweens.FadeTo(image, 0, 0.5).SetUnscaled();
    tweens.MoveTo(mover, {10, 0, 0}, 0.5);

    Seconds(2);
    EXPECT_EQ(waiter.realDoneAt, 30) << "real time waits run while frozen";
    EXPECT_FLOAT_EQ(image.color.a, 0);
    EXPECT_EQ(waiter.gameDoneAt, -1);
    EXPECT_FLOAT_EQ(mover.transform().localPosition().x, 0);

    hold.reset();
    const std::int64_t released = time().frameCount();
    // Half a second is 30 ticks, so after 29 both the wait and the move must still be short of
    // their end.
    Frames(29);
    EXPECT_EQ(waiter.gameDoneAt, -1) << "half a second of game time has not passed yet";
    EXPECT_LT(mover.transform().localPosition().x, 10);
    Frames(1);
    EXPECT_EQ(waiter.gameDoneAt, released + 30);
    EXPECT_FLOAT_EQ(mover.transform().localPosition().x, 10);
}

// Keeps a hold as a member: it goes with the component.
class HoldingScreen : public engine::Component {
public:
    engine::FreezeHold hold;

protected:
    void Awake() override { hold = engine().time().Freeze("owned", gameObject()); }
};

TEST_F(FreezeTest, AHoldLeftBehindIsNamedWhenItsSceneUnloads) {
    engine::Scene& level = eng().scenes().CreateScene("Level");
    engine::GameObject& pauseScreen = level.CreateRoot("PauseScreen");
    // This hold is a member of a component in the same scene, so the unload destroys it together
    // with its owner. The one named leaked lives in the test body and survives PauseScreen, which
    // is what the warning is about.
    level.CreateRoot("Popup").AddComponent<HoldingScreen>();
    engine::FreezeHold leaked = time().Freeze("pause", pauseScreen);
    engine::ScopedLogCapture log(engine::LogLevel::Warning);
    Frames(2);
    EXPECT_TRUE(log.lines().empty()) << "its owner is still there";
    EXPECT_EQ(time().freezeCount(), 2u);

    eng().scenes().UnloadImmediate(level);
    // More than one frame, to show that the warning is not repeated on the later ones.
    Frames(3);
    ASSERT_EQ(log.lines().size(), 1u) << "named once, and only the hold that outlived its owner";
    EXPECT_TRUE(log.Contains("'pause'"));
    EXPECT_TRUE(log.Contains("'PauseScreen'"));
    EXPECT_TRUE(log.Contains("'Level' unloaded"));
    EXPECT_EQ(time().freezeReasons(), (std::vector<std::string>{"pause"}))
        << "the screen's own hold went with it";
}

TEST_F(FreezeTest, HoldsMoveAndOutliveTheirEngineSafely) {
    // Declared before the engine that is given its path, so the directory is destroyed after it.
    TempDir dir;
    auto other = std::make_unique<engine::Engine>(TestOptions(dir.path()));
    engine::FreezeHold first = other->time().Freeze("a");
    // The count must stay at 1: a move hands the same hold over and does not take another.
    engine::FreezeHold moved = std::move(first);
    EXPECT_FALSE(first.held());
    EXPECT_TRUE(moved.held());
    EXPECT_EQ(other->time().freezeCount(), 1u);
    engine::FreezeHold second = other->time().Freeze("b");
    second = std::move(moved);  // releases "b", takes over "a"
    EXPECT_EQ(other->time().freezeReasons(), (std::vector<std::string>{"a"}));
    other.reset();
    EXPECT_FALSE(second.held());
    second.Release();  // and again at destruction: nothing to touch, nothing to crash
    EXPECT_FALSE(second.held());
}

}  // namespace
}  // namespace velmora::testing
