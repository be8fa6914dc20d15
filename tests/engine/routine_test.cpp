/*
 * Steps a test engine frame by frame to pin down when coroutines owned by a component resume and
 * when they are destroyed. StartRoutine runs a Recorder's routine up to its first co_await; later
 * frames carry it on, and its steps append to the log that the tests compare. Guard locals in
 * endless routines count destroyed coroutine frames. The arithmetic in the tests takes 60 frames
 * to the second.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/test_game.hpp"

namespace velmora::testing {
namespace {

using engine::Routine;
namespace wait = engine::wait;

// Records the frame on which each step of its routines ran.
class Recorder : public engine::Component {
public:
    std::vector<std::string> log;
    bool flag = false;
    int destroyedLocals = 0;

    // The second wait begins on the frame where the first one ends, so the two durations add up
    // one after the other.
    Routine Waits(double game, double real) {
        log.push_back("start");
        co_await wait::Seconds(game);
        log.push_back("game@" + std::to_string(time().frameCount()));
        co_await wait::RealSeconds(real);
        log.push_back("real@" + std::to_string(time().frameCount()));
    }
    Routine UntilFlag() {
        co_await wait::Until([this] { return flag; });
        log.push_back("flag@" + std::to_string(time().frameCount()));
    }
    Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            co_await wait::NextFrame();
            log.push_back("frame@" + std::to_string(time().frameCount()));
        }
    }
    Routine EndOfFrame() {
        co_await wait::EndOfFrame();
        // lateRan is never cleared, so the answer means something only on the component's first
        // frame.
        log.push_back(std::string("eof-late=") + (lateRan ? "yes" : "no"));
    }
    Routine Inner() {
        co_await wait::Seconds(0.5);
        log.push_back("inner");
    }
    Routine Outer() {
        log.push_back("outer-begin");
        co_await Inner();
        log.push_back("outer-end");
    }
    // While suspended this holds two Guards, its own and the nested routine's, so destroying it
    // adds 2 to the counter.
    static Routine OuterCounting(int* counter) {
        Guard g{counter};
        co_await ForeverCounting(counter);
    }
    struct Guard {
        int* counter;
        // The endless loop never returns, so there this runs when the suspended coroutine frame is
        // destroyed. The counter must still exist then.
        ~Guard() { ++*counter; }
    };
    // Not a coroutine itself: it passes on ForeverCounting's routine, so each call makes one
    // Guard, not two.
    Routine Forever() { return ForeverCounting(&destroyedLocals); }
    static Routine ForeverCounting(int* counter) {
        Guard g{counter};
        while (true) {
            co_await wait::NextFrame();
        }
    }
    Routine Throws() {
        // Suspending first makes the throw happen while a frame is stepped, not inside
        // StartRoutine.
        co_await wait::NextFrame();
        throw std::runtime_error("boom");
    }

    bool lateRan = false;

protected:
    void LateUpdate() override { lateRan = true; }
};

class RoutineTest : public EngineTest {
protected:
    Recorder& MakeRecorder() { return scene().CreateRoot("r").AddComponent<Recorder>(); }
};

TEST_F(RoutineTest, GameTimeWaitFollowsTimeScaleButRealTimeDoesNot) {
    Recorder& r = MakeRecorder();
    eng().time().SetTimeScale(0.5f);
    // At scale 0.5 one game second takes 120 frames, hence game@120. The real wait starts there
    // and ends 60 frames later, at 180, although the scale is zero from frame 126 on.
    r.StartRoutine(r.Waits(1.0, 1.0));
    ASSERT_EQ(r.log, std::vector<std::string>{"start"});
    Seconds(1.9);  // 0.95 s of game time: not yet
    EXPECT_EQ(r.log.size(), 1u);
    Seconds(0.2);  // 1.05 s of game time
    ASSERT_EQ(r.log.size(), 2u);
    EXPECT_EQ(r.log[1], "game@120");
    eng().time().SetTimeScale(0.0f);
    Seconds(0.8);
    EXPECT_EQ(r.log.size(), 2u) << "real-time wait resumed early";
    Seconds(0.2);
    ASSERT_EQ(r.log.size(), 3u);
    EXPECT_EQ(r.log[2], "real@180");
}

TEST_F(RoutineTest, GameTimeWaitIsFrozenAtTimeScaleZero) {
    Recorder& r = MakeRecorder();
    eng().time().SetTimeScale(0.0f);
    r.StartRoutine(r.Waits(0.5, 0));
    Seconds(10);
    EXPECT_EQ(r.log.size(), 1u);
    eng().time().SetTimeScale(1.0f);
    // Half a second is 30 frames, so 29 fall one short; the 10 s at scale zero counted for
    // nothing.
    Frames(29);
    EXPECT_EQ(r.log.size(), 1u);
    Frames(1);
    // Still 2, not 3: even a real-time wait of 0 s does not finish within the frame that began it.
    EXPECT_EQ(r.log.size(), 2u);
}

TEST_F(RoutineTest, NextFrameConditionAndEndOfFrame) {
    Recorder& r = MakeRecorder();
    r.StartRoutine(r.Frames());
    r.StartRoutine(r.UntilFlag());
    r.StartRoutine(r.EndOfFrame());
    r.flag = true;  // set before the first frame: still checked from the next frame on
    Frames(3);
    // Within a frame, routines resume in the order they were started, and the end-of-frame one
    // follows LateUpdate.
    EXPECT_EQ(r.log, (std::vector<std::string>{"frame@1", "flag@1", "eof-late=yes", "frame@2",
                                               "frame@3"}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineContinuesWhenItEnds) {
    Recorder& r = MakeRecorder();
    r.StartRoutine(r.Outer());
    EXPECT_EQ(r.log, std::vector<std::string>{"outer-begin"});
    Frames(29);
    EXPECT_EQ(r.log.size(), 1u);
    Frames(1);
    // Outer continues on the same frame in which Inner ends, the 30th, with no extra frame for the
    // hand-over.
    EXPECT_EQ(r.log, (std::vector<std::string>{"outer-begin", "inner", "outer-end"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButNotAsyncOnes) {
    Recorder& r = MakeRecorder();
    auto normal = r.StartRoutine(r.Forever());
    auto async = r.StartAsyncRoutine(r.Forever());
    Frames(2);
    r.gameObject().SetActive(false);
    EXPECT_FALSE(eng().routines().IsRunning(normal));
    EXPECT_TRUE(eng().routines().IsRunning(async));
    EXPECT_EQ(r.destroyedLocals, 1);
    r.gameObject().SetActive(true);
    Frames(1);
    EXPECT_FALSE(eng().routines().IsRunning(normal)) << "a stopped routine came back";
    eng().Destroy(&r.gameObject());
    Frames(1);
    EXPECT_FALSE(eng().routines().IsRunning(async));
    EXPECT_EQ(eng().routines().Count(), 0u);
}

TEST_F(RoutineTest, DestroyingSuspendedRoutinesRunsTheirDestructors) {
    // Counted in a local of the test, because the component is gone by the time the final count is
    // read.
    int locals = 0;
    Recorder& r = MakeRecorder();
    engine::Ref<Recorder> ref(r);
    r.StartRoutine(Recorder::ForeverCounting(&locals));
    r.StartRoutine(Recorder::OuterCounting(&locals));  // suspended inside a nested routine
    Frames(1);
    eng().Destroy(&r.gameObject());
    EXPECT_TRUE(ref) << "destruction must wait for the end of the frame";
    EXPECT_EQ(locals, 0);
    Frames(1);
    EXPECT_FALSE(ref);
    // One Guard from ForeverCounting and two from OuterCounting.
    EXPECT_EQ(locals, 3);

    int atShutdown = 0;
    Recorder& other = MakeRecorder();
    other.StartRoutine(Recorder::ForeverCounting(&atShutdown));
    engine_.reset();  // shutting the engine down with suspended routines is safe
    EXPECT_EQ(atShutdown, 1);
}

TEST_F(RoutineTest, RoutineStoppingItselfAndFailuresPropagate) {
    Recorder& r = MakeRecorder();
    r.StartRoutine(r.Throws());
    EXPECT_THROW(Frames(1), std::runtime_error);
    EXPECT_EQ(eng().routines().Count(), 0u);
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutines) {
    Recorder& r = MakeRecorder();
    r.gameObject().SetActive(false);
    EXPECT_EQ(r.StartRoutine(r.Forever()), 0u);
    EXPECT_EQ(eng().routines().Count(), 0u);
}

// Deactivates `count` objects that each run a routine, beside as many that keep theirs, and
// returns how many routine entries the scheduler looked at to stop them.
std::uint64_t StopVisitsForDeactivating(engine::Engine& eng, int count) {
    engine::Scene& scene = eng.scenes().CreateScene("Many" + std::to_string(count));
    std::vector<engine::GameObject*> stopped;
    for (int i = 0; i < 2 * count; ++i) {
        engine::GameObject& o = scene.CreateRoot("o" + std::to_string(i));
        auto& r = o.AddComponent<Recorder>();
        r.StartRoutine(r.Forever());
        if (i % 2 == 0) {
            stopped.push_back(&o);
        }
    }
    eng.StepFrames(1);
    std::uint64_t before = eng.routines().ownerStopVisits();
    size_t running = eng.routines().Count();
    for (engine::GameObject* o : stopped) {
        o->SetActive(false);
    }
    EXPECT_EQ(eng.routines().Count(), running - static_cast<size_t>(count));
    // Read before the scene is unloaded, so routines stopped by the unloading stay out of the
    // figure.
    std::uint64_t visits = eng.routines().ownerStopVisits() - before;
    eng.scenes().UnloadImmediate(scene);
    return visits;
}

TEST_F(RoutineTest, DeactivatingObjectsVisitsOnlyTheirOwnRoutines) {
    // With 800 objects to stop, 1600 routines run. Scanning all that still run each time would
    // make 1600 + 1599 + ... + 801 = 960,400 visits instead of 800.
    std::uint64_t small = StopVisitsForDeactivating(eng(), 800);
    std::uint64_t large = StopVisitsForDeactivating(eng(), 3200);
    // One routine each: a quadratic scan would look at every running routine for every object.
    EXPECT_EQ(small, 800u);
    EXPECT_EQ(large, 4 * small);
    EXPECT_EQ(eng().routines().Count(), 0u);
}

}  // namespace
}  // namespace velmora::testing
