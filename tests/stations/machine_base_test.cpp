/*
 * Checks what stations share through MachineBase: unlocking, the upgrade pop, step length, boosts,
 * the playing state and taps. TimedStation is a minimal subclass that adds a step counter, so the
 * tests see base behaviour and little else. Catalogue entry, station level and current level are
 * set before Place(), because the station reads them as it wakes. The upgrade pop passes through a
 * stored setting: waking marks it, the level start uses it up.
 */
#include <string>

#include <gtest/gtest.h>

#include "data/boost_type.hpp"
#include "data/pass_helper_controller.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/settings/settings.hpp"
#include "stations/station_test.hpp"

namespace velmora::testing {

namespace {

// The plainest timed station: a tap sends the clerk over, the step runs the work clock.
class TimedStation : public MachineBase {
public:
    bool cooking = true;
    int steps = 0;  // steps that ran to their end

    // workDone is cleared here, before the routine starts, so a caller sees a busy station as soon
    // as Work() returns.
    void Work() override {
        workDone = false;
        StartWorkRoutine(Step());
    }
    // Ends the step by running its clock out instead of stopping the routine, so the code after
    // the wait still runs: the step is counted and workDone is set again.
    void CompleteWork() override { SetTimeRemain(0); }
    void OnSelect() override {
        if (CanAcceptTap()) {
            QueueWalkAndWork();
        }
    }
    const char* KindName() const override { return "TimedStation"; }

protected:
    // Runs each time the object is switched on, not just once. The tests rely on this when they
    // toggle SetActive() to see what a second waking does.
    void OnEnable() override {
        MachineBase::OnEnable();
        Initialise();
    }

private:
    // The counter and workDone change only after the clock has run out, so steps counts finished
    // work and never a step still in progress.
    engine::Routine Step() {
        co_await RunWorkClock(cooking);
        ++steps;
        workDone = true;
    }
};

constexpr int kId = 500;
constexpr engine::Vec2 kAt{300, 300};
constexpr engine::Vec2 kTarget{300, 380};

class MachineBaseTest : public StationTest {
protected:
    TimedStation& Place(const char* name = "Station") {
        return AddStation<TimedStation>(name, kId, kAt, kTarget);
    }
    bool Locked(const TimedStation& s) const { return s.gameObject().child(0).activeSelf(); }
    bool Unlocked(const TimedStation& s) const { return s.gameObject().child(1).activeSelf(); }
    // The setting's key is the bare station id, so all stations with the same id share one value.
    int Setting() { return eng().settings().GetInt(std::to_string(kId)); }
};

struct UnlockCase {
    // The pop belongs to the level that unlocks the station: unlock 1 at level 1 pops, unlock 1 at
    // level 2 is open without a pop, and unlock 3 at level 2 stays locked.
    int unlock;
    int level;
    bool unlocked;
    bool pops;
};

class MachineUnlockTest : public MachineBaseTest,
                          public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(MachineUnlockTest, LooksTapsAndUpgradePopFollowTheUnlockLevel) {
    const UnlockCase c = GetParam();
    Machine(kId, c.unlock, {2});
    SetCurrentLevel(c.level);
    TimedStation& station = Place();
    EXPECT_EQ(station.isMachineUnlocked, c.unlocked);
    EXPECT_EQ(Locked(station), !c.unlocked);
    EXPECT_EQ(Unlocked(station), c.unlocked);

    PlayLevel();
    // A quarter second is 15 frames: after 14 nothing may have played, and two more frames pass
    // the mark.
    Frames(FramesIn(MachineBase::kUpgradePopDelay) - 1);
    EXPECT_FALSE(station.upgradePopPlayed()) << "the pop waits a quarter second";
    Frames(2);
    EXPECT_EQ(station.upgradePopCount(), c.pops ? 1 : 0);
    EXPECT_EQ(Setting(), 0) << "the pop's setting is used up";
    EXPECT_EQ(scene().Find("UpgradeEffect") != nullptr, c.pops);

    // The tap reaches the world even when the station is locked; the refusal comes from the
    // station itself, so only the clerk's behaviour tells the two cases apart.
    EXPECT_EQ(Tap(station), engine::TapOutcome::World);
    Frames(2 * kFps);
    EXPECT_EQ(station.upgradePopCount(), c.pops ? 1 : 0) << "one pop per level start";
    if (c.unlocked) {
        EXPECT_EQ(station.steps, 0) << "the step takes 2 s after the walk";
        EXPECT_NE(ClerkPosition(), StationTest::kClerkHome) << "the clerk walks over";
    } else {
        EXPECT_EQ(ClerkPosition(), StationTest::kClerkHome) << "a locked station refuses taps";
        EXPECT_EQ(clerk_->activeCommand(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, MachineUnlockTest,
                         ::testing::Values(UnlockCase{1, 1, true, true},
                                           UnlockCase{1, 2, true, false},
                                           UnlockCase{3, 2, false, false}),
                         [](const auto& info) {
                             return "Unlock" + std::to_string(info.param.unlock) + "AtLevel" +
                                    std::to_string(info.param.level);
                         });

TEST_F(MachineBaseTest, UpgradePopPlaysInTheUnlockLevelAndNotInTheNext) {
    Machine(kId, 2, {2});
    SetCurrentLevel(2);
    TimedStation& first = Place();
    EXPECT_EQ(Setting(), 1) << "the level that first shows the station marks it";
    PlayLevel();
    Frames(FramesIn(0.3));
    EXPECT_EQ(first.upgradePopCount(), 1);
    // Now 0.45 seconds after the level start, about 0.2 seconds into the pop, while the station is
    // still enlarged.
    Frames(FramesIn(0.15));
    EXPECT_GT(first.transform().localScale().x, 1.0f) << "the station swells";
    Frames(FramesIn(1.0));
    EXPECT_FLOAT_EQ(first.transform().localScale().x, 1.0f) << "and settles back";
    EXPECT_EQ(scene().Find("UpgradeEffect"), nullptr) << "the effect is gone after 1 s";
    // Waking marks the setting in the unlock level, so a second waking after the pop could mark it
    // again. It has to stay 0, or the next level would play the pop once more.
    first.gameObject().SetActive(false);
    first.gameObject().SetActive(true);
    EXPECT_EQ(Setting(), 0) << "waking again in the same level asks for no second pop";

    // The next level's scene: a fresh station of the same id.
    eng().Destroy(&first.gameObject());
    Frames(1);
    SetCurrentLevel(3);
    TimedStation& next = Place("Next");
    EXPECT_EQ(Setting(), 0);
    Publish(VekMessageType::OnGameStart);
    Frames(kFps);
    EXPECT_FALSE(next.upgradePopPlayed());
}

TEST_F(MachineBaseTest, EveryStationOfAnIdReadsThePopBeforeItIsReset) {
    Machine(kId, 1, {2});
    // Both stations read the same setting. If the first one cleared it at the level start before
    // the second had read it, b would never pop.
    TimedStation& a = Place("A");
    TimedStation& b = Place("B");
    PlayLevel();
    Frames(kFps);
    EXPECT_EQ(a.upgradePopCount(), 1);
    EXPECT_EQ(b.upgradePopCount(), 1);
}

struct DurationCase {
    bool workSpeed;
    int workTimeMult;  // percent
    int frames;        // step length
    bool boostClock;
};

class MachineDurationTest : public MachineBaseTest,
                            public ::testing::WithParamInterface<DurationCase> {};

TEST_P(MachineDurationTest, StepLastsTheBoostedAndHelpedWorkTimeToTheFrame) {
    const DurationCase c = GetParam();
    // Level 2 picks 3 seconds from the list. WorkSpeed halves that and 20 percent help takes off a
    // fifth: 3 x 0.5 x 0.8 = 1.2 seconds, or 72 frames. Without either it is 180 frames, and 100
    // percent help leaves no time, yet the step still takes one frame.
    Machine(kId, 1, {4, 3});
    SetLevel(kId, 2);
    if (c.workSpeed) {
        levels().boosts = {BoostType::WorkSpeed};
    }
    HelperData help;
    help.workTimeMult = c.workTimeMult;
    PassHelperController::Instance(eng())->passHelpers.passHelpers = {help};
    record().lostCount = 0;
    TimedStation& station = Place();
    PlayLevel();
    // The station has two clocks and workClock points to the one in use, so comparing the pointers
    // tells whether the boosted one was chosen.
    EXPECT_EQ(station.workClock == station.workClockBoost.get(), c.boostClock);

    station.Work();
    EXPECT_FALSE(station.isWorkDone()) << "a step clears workDone before its first wait";
    RoundClockController& shown = *station.workClock;
    RoundClockController& other = c.boostClock ? *station.workClockNormal : *station.workClockBoost;
    Frames(c.frames - 1);
    EXPECT_FALSE(station.isWorkDone()) << "not one frame early";
    EXPECT_TRUE(shown.IsActive());
    EXPECT_EQ(shown.currentActiveClock(), 0) << "the cooking face";
    EXPECT_FALSE(other.IsActive());
    // One frame before the end of a 72-frame step the fraction is 71/72, about 0.99. For the
    // one-frame step no frame has passed yet and it is 0.
    EXPECT_NEAR(station.Report().workFraction, (c.frames - 1.0f) / static_cast<float>(c.frames),
                0.01f);
    Frames(1);
    EXPECT_TRUE(station.isWorkDone());
    EXPECT_EQ(station.steps, 1);
    EXPECT_FALSE(shown.IsActive()) << "the clock hides at the end";
}

INSTANTIATE_TEST_SUITE_P(Boosts, MachineDurationTest,
                         ::testing::Values(DurationCase{true, 20, 72, true},  // 3 x 0.5 x 0.8
                                           DurationCase{false, 0, 180, false},
                                           DurationCase{false, 100, 1, false}),  // one frame
                         [](const auto& info) {
                             return std::string(info.param.workSpeed ? "WorkSpeed" : "NoBoost") +
                                    "Help" + std::to_string(info.param.workTimeMult);
                         });

TEST_F(MachineBaseTest, BoostsAreReadLiveAtEachUse) {
    Machine(kId, 1, {2});
    TimedStation& station = Place();
    EXPECT_EQ(station.TimeMultiplier(), 1.0f);
    EXPECT_EQ(station.CoinMultiplier(), 1);
    // The station already exists when the boosts change. A multiplier stored at waking would still
    // give the old value here.
    levels().boosts = {BoostType::DoubleCoin};
    EXPECT_EQ(station.CoinMultiplier(), 2);
    EXPECT_EQ(station.TimeMultiplier(), 1.0f);
    levels().boosts.push_back(BoostType::WorkSpeed);
    EXPECT_EQ(station.TimeMultiplier(), 0.5f);
}

TEST_F(MachineBaseTest, PlayingNeedsTheLevelStartAndEndsWithPauseOrEnd) {
    Machine(kId, 1, {2});
    TimedStation& station = Place();
    Publish(VekMessageType::OnGamePlay);
    EXPECT_FALSE(station.isPlaying) << "the start card sends play before the level starts";
    Tap(station);
    Frames(kFps);
    EXPECT_EQ(ClerkPosition(), StationTest::kClerkHome);
    Publish(VekMessageType::OnGameStart);
    EXPECT_TRUE(station.isPlaying);
    Publish(VekMessageType::OnGamePause);
    EXPECT_FALSE(station.isPlaying);
    // Play counts only between level start and level end: the same message that did nothing before
    // the start resumes the station after a pause, and does nothing again after the end.
    Publish(VekMessageType::OnGamePlay);
    EXPECT_TRUE(station.isPlaying);
    Publish(VekMessageType::OnGameEnd);
    EXPECT_FALSE(station.isPlaying);
    Publish(VekMessageType::OnGamePlay);
    EXPECT_FALSE(station.isPlaying) << "nothing plays after the end";
}

TEST_F(MachineBaseTest, TapWalksTheClerkToTheTargetThenWorks) {
    Machine(kId, 1, {2});
    TimedStation& station = Place();
    PlayLevel();
    EXPECT_EQ(Tap(station), engine::TapOutcome::World);
    const int walk = FramesUntil([&] { return station.stepRunning(); }, 10 * kFps);
    ASSERT_GT(walk, 1);
    EXPECT_LT((ClerkPosition() - engine::Vec3{kTarget.x, kTarget.y, 0}).xy().x, 1.0f);
    const int step = FramesUntil([&] { return station.steps == 1; }, 10 * kFps);
    // Counting starts when the step does, so the walk is left out and the step has to last exactly
    // two seconds.
    EXPECT_EQ(step, FramesIn(2.0));
}

TEST_F(MachineBaseTest, PerLevelArraysAreClampedAndTheErrorLoggedOnce) {
    Machine(kId, 1, {4, 3});
    // Level 4 lies beyond a list of two entries, so the last one, 3 seconds, is used.
    SetLevel(kId, 4);
    engine::ScopedLogCapture log(engine::LogLevel::Error);
    TimedStation& station = Place();
    EXPECT_FLOAT_EQ(station.workDurationBase, 3.0f) << "the last entry";
    // Waking again reads the list a second time. The log must still hold a single line, so the
    // error is reported once and not at each waking.
    station.gameObject().SetActive(false);
    station.gameObject().SetActive(true);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("shorter than its level 4"));
}

TEST_F(MachineBaseTest, MissingCatalogueEntryStaysLockedAndIsLogged) {
    engine::ScopedLogCapture log(engine::LogLevel::Error);
    // No Machine() call registers id 777, so the lookup fails while the station wakes. The capture
    // has to exist before this line to catch the message.
    TimedStation& station = AddStation<TimedStation>("Unknown", 777, kAt, kTarget);
    EXPECT_FALSE(station.isMachineUnlocked);
    EXPECT_TRUE(Locked(station));
    EXPECT_TRUE(log.Contains("no station with this id"));
}

}  // namespace

}  // namespace velmora::testing
