/*
 * Runs the level loop from its start through play, violation, second chance and result, and checks
 * the phases, messages, sounds and analytics it produces. The fixture supplies a hand-made level
 * whose guests do not arrive during a test, so the tests themselves move the counters that decide
 * the outcome. After each change they step frames, because the loop judges its limits and
 * conditions on a frame and not inside the calls that change a counter. Answering an offer takes
 * two steps: the call on the loop, then switching the sub machine back to its state 0, EmptyState.
 */
#include "level/game_controller.hpp"

#include <gtest/gtest.h>

#include "level/game_controller_test.hpp"

namespace velmora::testing {
namespace {

using Phase = GameController::Phase;

// The length of one frame, used as slack where a time limit can only be noticed on a frame
// boundary.
constexpr engine::Micros kFrame = engine::kMicrosPerSecond / kFramesPerSecond;

// The "number" of the first analytics event `name` whose "value" is `value`, or -1.
std::int64_t TrackedNumber(const LocalAnalytics& analytics, const std::string& value, int nth = 0) {
    for (const RecordedAnalyticsEvent& event : analytics.events()) {
        if (event.name != "track_level") {
            continue;
        }
        const AnalyticsParameter* valueParam = nullptr;
        const AnalyticsParameter* numberParam = nullptr;
        for (const AnalyticsParameter& p : event.parameters) {
            // Both parameters are gathered before either is judged, so their order within the
            // event does not matter.
            valueParam = p.name == "value" ? &p : valueParam;
            numberParam = p.name == "number" ? &p : numberParam;
        }
        // The count in nth goes down only for an event that has both parameters and the wanted
        // value, as && stops at the first false part. With nth 1 the first match is passed over
        // and the second is returned.
        if (valueParam && numberParam && std::get<std::string>(valueParam->value) == value &&
            nth-- == 0) {
            return std::get<std::int64_t>(numberParam->value);
        }
    }
    return -1;
}

class GameControllerTest : public LevelLoopTest {
protected:
    // Plays a level that runs out of time without reaching its objective and declines the offer.
    void LoseALevel() {
        // No guest arrives and no coins are added, so 1000 coins stay out of reach when the single
        // second runs out.
        StartLevel(MakeLevel(1, 1000, {}));
        StepUntilPlayEnds();
        StepToOffer();
        loop_->OnPlayerCloseSecondChancePanel();
        loop_->subStateMachine->SwitchState(0);
        StepUntil([this] { return MainState() == "LoseState"; }, kFramesPerSecond * 4);
        // The level object is destroyed before returning, so several wins and losses can be played
        // one after another in a test.
        EndLevel();
    }
    // Plays a level whose objective (0 coins) is met from the start.
    void WinALevel() {
        StartLevel(MakeLevel(1, 0, {}));
        StepUntil([this] { return MainState() == "WinState"; }, kFramesPerSecond * 4);
        EndLevel();
    }
};

TEST_F(GameControllerTest, LevelStartUsesTheChosenBoostsThenStartsAFrameLater) {
    LevelDataController::Instance(eng())->boosts = {BoostType::MoveSpeed, BoostType::Candy};
    GameController& loop = StartLevel(MakeLevel(60, 10, {2}));
    // Both boosts are reported before any frame has run, while the start messages wait for the
    // next one.
    EXPECT_EQ(analytics().CountOf("booster_use"), 2);
    EXPECT_EQ(loop.phase(), Phase::Starting);
    EXPECT_EQ(log_.CountOf(VekMessageType::OnGameStart), 0);
    Frames(1);
    EXPECT_EQ(log_.Types(), (std::vector<VekMessageType>{VekMessageType::OnGameStart,
                                                         VekMessageType::OnGamePlay}));
    EXPECT_EQ(loop.phase(), Phase::Playing);
    EXPECT_EQ(analytics().CountOf("level_start"), 1);
    // The helper returns -1 when there is no such event, so 0 here means that the event was sent
    // with the number 0.
    EXPECT_EQ(TrackedNumber(analytics(), "start"), 0);
    // A second start does nothing.
    loop.StartGameLoop();
    Frames(1);
    EXPECT_EQ(log_.CountOf(VekMessageType::OnGameStart), 1);
}

TEST_F(GameControllerTest, ObjectiveReachedEarlyPlaysOnUntilTheLimitThenWins) {
    GameController& loop = StartLevel(MakeLevel(10, 10, {0}));
    // Read before the starting frame has run, which the tolerance of one frame on the time played
    // allows for.
    const engine::Micros start = eng().time().gameMicros();
    Seconds(2);
    loop.AddCoinGain(12);
    Frames(1);
    EXPECT_EQ(silent().PlayCount(loop.objectiveGainClip), 1);
    StepUntilPlayEnds();
    const engine::Micros played = eng().time().gameMicros() - start;
    EXPECT_GE(played, engine::SecondsToMicros(10) - kFrame);
    EXPECT_LE(played, engine::SecondsToMicros(10) + kFrame);
    // Still one: the coins stay above the goal for the remaining 8 seconds without the clip
    // playing again.
    EXPECT_EQ(silent().PlayCount(loop.objectiveGainClip), 1);
    EXPECT_EQ(loop.won(), std::optional<bool>(true));
    EXPECT_EQ(SwitchesTo("ViolateState"), 0);
    EXPECT_EQ(loop.retryCount, 0);
    const std::int64_t endFrame = eng().time().frameCount();
    StepUntil([this] { return MainState() == "WinState"; }, kFramesPerSecond * 3);
    // One frame to OnWinGame, then 2 s.
    EXPECT_NEAR(eng().time().frameCount() - endFrame, 1 + 2 * kFramesPerSecond, 1);
    EXPECT_EQ(silent().PlayCount(loop.endGameClip), 1);
    EXPECT_EQ(log_.CountOf(VekMessageType::OnWinGame), 1);
    EXPECT_EQ(log_.CountOf(VekMessageType::OnLoseGame), 0);
    EXPECT_EQ(loop.phase(), Phase::Result);
}

TEST_F(GameControllerTest, ViolatedIdIsTheLastBrokenConditionInListOrder) {
    struct Case {
        std::vector<std::int32_t> conditions;
        int guestOut, throws, noServe;
        bool violated;
        int violatedId;
    };
    // Condition 0 is broken by guests walking out, 1 by throws and 2 by guests not served. With 1
    // and 2 both broken, the list {1, 2} reports 2 and {2, 1} reports 1, so neither the smallest
    // nor the largest id wins, only the later place in the list.
    const Case cases[] = {
        {{1, 2}, 0, 1, 1, true, 2},
        {{2, 1}, 0, 1, 1, true, 1},
        {{0, 1, 2}, 1, 0, 0, true, 0},
        {{1}, 1, 0, 1, false, -1},  // broken counters of conditions the level does not have
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "conditions of size " << c.conditions.size()
                                          << ", expected " << c.violatedId);
        GameController& loop = StartLevel(MakeLevel(600, 1000, c.conditions));
        // The loop has to be playing before the counters are changed, and the first frame after
        // the start is spent on getting there.
        Frames(2);
        loop.AddGuestOut(c.guestOut);
        loop.throwCount = c.throws;
        loop.AddNoServeCount(c.noServe);
        // Changing the counters does not move the phase by itself; the next frame does.
        EXPECT_EQ(loop.phase(), Phase::Playing);
        Frames(1);
        EXPECT_EQ(loop.phase(), c.violated ? Phase::ViolationShown : Phase::Playing);
        EXPECT_EQ(loop.violatedId, c.violatedId);
        EXPECT_EQ(SubState(), c.violated ? "ViolateState" : "EmptyState");
        EndLevel();
    }
}

TEST_F(GameControllerTest, TimeOutWarningPlaysOncePerPlayPhaseAndAgainAfterAResume) {
    GameController& loop = StartLevel(MakeLevel(10, 1000, {}));
    const std::string& clip = loop.timeOutClip;
    const auto stepToWarning = [&] {
        // Stopping a frame above the 2 second mark makes it possible to see that the clip has not
        // played yet; two more frames take the clock past it. The cap of 70 seconds leaves room
        // for the resumed phase, which has 60 seconds to run.
        StepUntil([&] { return loop.RemainMicros() <= engine::SecondsToMicros(2) + kFrame; },
                  kFramesPerSecond * 70);
    };
    stepToWarning();
    EXPECT_EQ(silent().PlayCount(clip), 0);
    Frames(2);
    EXPECT_EQ(silent().PlayCount(clip), 1);
    StepUntilPlayEnds();
    EXPECT_EQ(silent().PlayCount(clip), 1);
    StepToOffer();
    // The added minute lifts the remaining time back above the warning mark, so the second play
    // phase passes it again and the clip plays a second time.
    loop.AddCustomerAndTime(3, 60);
    loop.subStateMachine->SwitchState(0);
    Frames(1);
    ASSERT_EQ(loop.phase(), Phase::Playing);
    stepToWarning();
    EXPECT_EQ(silent().PlayCount(clip), 1);
    Frames(2);
    EXPECT_EQ(silent().PlayCount(clip), 2);
}

TEST_F(GameControllerTest, SecondChanceOfGuestsAndTimeRaisesTheTotalsTheLimitUses) {
    GameController& loop = StartLevel(MakeLevel(5, 1000, {}, 4));
    StepUntilPlayEnds();
    EXPECT_TRUE(loop.LimitReach());
    StepToOffer();
    EXPECT_EQ(SubState(), "SecondChanceState");
    EXPECT_TRUE(loop.waitForSecondChance);
    // Three guests on top of four make 7, and 60 seconds on top of 5 make 65. As the first 5
    // seconds are used up, about 60 remain.
    loop.AddCustomerAndTime(3, 60);
    EXPECT_FALSE(loop.waitForSecondChance);
    loop.subStateMachine->SwitchState(0);
    Frames(1);
    EXPECT_EQ(loop.phase(), Phase::Playing);
    EXPECT_EQ(loop.TotalCustomers(), 7);
    EXPECT_DOUBLE_EQ(loop.TotalTime(), 65);
    EXPECT_NEAR(loop.RemainTime(), 60, 2.0 / kFramesPerSecond);
    EXPECT_EQ(log_.CountOf(VekMessageType::OnGamePlay), 2);
    // The level's own four guests done: three more are still to come.
    factory_->totalCompletedCustomer = 4;
    Frames(2);
    EXPECT_FALSE(loop.LimitReach());
    EXPECT_EQ(loop.phase(), Phase::Playing);
    // With all seven guests done the limit is reached although almost a minute is left, and this
    // second failure brings retryCount to 2.
    factory_->totalCompletedCustomer = 7;
    Frames(1);
    EXPECT_EQ(loop.phase(), Phase::ViolationShown);
    EXPECT_EQ(loop.retryCount, 2);
}

TEST_F(GameControllerTest, SixthFailureShowsWhyAndEndsWithoutAnOffer) {
    GameController& loop = StartLevel(MakeLevel(600, 1000, {0}));
    // Every failure up to kMaxRetries leads to an offer, which is taken so that play resumes for
    // the next one.
    for (int failure = 1; failure <= GameController::kMaxRetries; ++failure) {
        loop.AddGuestOut(1);
        StepUntilPlayEnds();
        StepToOffer();
        EXPECT_EQ(SubState(), "SecondChanceState");
        EXPECT_EQ(loop.retryCount, failure);
        loop.SecondChance();
        loop.subStateMachine->SwitchState(0);
        Frames(1);
        ASSERT_EQ(loop.phase(), Phase::Playing);
    }
    loop.AddGuestOut(1);
    StepUntilPlayEnds();
    EXPECT_EQ(loop.retryCount, GameController::kMaxRetries + 1);
    EXPECT_EQ(SubState(), "ViolateState");
    // The violation stays up for kViolationSeconds. Two frames short of that it is still shown;
    // three more frames take the loop past it and straight to Ending, with the sub machine emptied
    // by the loop itself.
    Seconds(GameController::kViolationSeconds - 2.0 / kFramesPerSecond);
    EXPECT_EQ(loop.phase(), Phase::ViolationShown);
    Frames(3);
    EXPECT_EQ(loop.phase(), Phase::Ending);
    EXPECT_EQ(SubState(), "EmptyState");
    // One offer for each allowed failure and none for the last.
    EXPECT_EQ(SwitchesTo("SecondChanceState"), GameController::kMaxRetries);
    EXPECT_FALSE(loop.waitForSecondChance);
    EXPECT_EQ(loop.won(), std::optional<bool>(false));
    StepUntil([this] { return MainState() == "LoseState"; }, kFramesPerSecond * 3);
}

TEST_F(GameControllerTest, LostCountCountsLossesAndAFirstWinReportsAndClearsIt) {
    save().lostCount = 0;
    WinALevel();
    // The number reported is the count of losses plus one, so a win with no losses before it gives
    // 1.
    EXPECT_EQ(TrackedNumber(analytics(), "firstwin"), 1);
    EXPECT_EQ(save().lostCount, 0);
    LoseALevel();
    EXPECT_EQ(save().lostCount, 1);
    LoseALevel();
    EXPECT_EQ(save().lostCount, 2);
    // Asks for a second such event, which the two losses must not have produced.
    EXPECT_EQ(TrackedNumber(analytics(), "firstwin", 1), -1);
    WinALevel();
    // Two losses and then the win make 3, and the count is cleared afterwards.
    EXPECT_EQ(TrackedNumber(analytics(), "firstwin", 1), 3);
    EXPECT_EQ(save().lostCount, 0);
    EXPECT_EQ(analytics().CountOf("level_end"), 4);
}

TEST_F(GameControllerTest, OutcomeIsFixedBeforeOnGameEndAndCountersLaterDoNotMoveIt) {
    GameController& loop = StartLevel(MakeLevel(2, 5, {0}));
    loop.AddCoinGain(5);
    StepUntilPlayEnds();
    const std::optional<LevelMessageLog::Entry> pause = log_.First(VekMessageType::OnGamePause);
    const std::optional<LevelMessageLog::Entry> end = log_.First(VekMessageType::OnGameEnd);
    // Both entries are read through the optionals below, so the test stops here if either message
    // was not sent.
    ASSERT_TRUE(pause && end);
    // The order is pause, then the decision, then end: a listener to OnGamePause cannot know the
    // result yet, while one to OnGameEnd can. OnWinGame follows a frame later.
    EXPECT_FALSE(pause->outcomeKnown);
    EXPECT_TRUE(end->outcomeKnown);
    EXPECT_EQ(log_.CountOf(VekMessageType::OnWinGame), 0);
    // Guests walking out after the end break the condition; the win stands.
    loop.AddGuestOut(2);
    // Takes the coins back to 0, below the goal of 5, so a result worked out again at this point
    // would be a loss.
    loop.AddCoinGain(-5);
    Frames(1);
    const std::optional<LevelMessageLog::Entry> win = log_.First(VekMessageType::OnWinGame);
    ASSERT_TRUE(win);
    EXPECT_EQ(win->frame, end->frame + 1);
    StepUntil([this] { return MainState() == "WinState"; }, kFramesPerSecond * 3);
    EXPECT_EQ(loop.won(), std::optional<bool>(true));
    EXPECT_EQ(log_.CountOf(VekMessageType::OnLoseGame), 0);
    EXPECT_EQ(SwitchesTo("ViolateState"), 0);
}

TEST_F(GameControllerTest, FreezeIsHeldExactlyWhileTheHandOffScreensAreUp) {
    GameController& loop = StartLevel(MakeLevel(600, 1000, {1}));
    Frames(3);
    // The loop's own hold, the engine's frozen state and a visible sub screen must agree at every
    // check. The time scale stays at 1 throughout, as the freeze does not work by changing it.
    const auto expectFreezeMatchesScreens = [&] {
        const bool screenUp = SubState() != "EmptyState";
        EXPECT_EQ(loop.holdsFreeze(), screenUp);
        EXPECT_EQ(eng().time().frozen(), screenUp);
        EXPECT_FLOAT_EQ(eng().time().timeScale(), 1);
    };
    // Both ways out of the offer are tried, because each has to let go of the freeze: the first
    // round resumes play, the second ends the level.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "taken" : "declined");
        loop.throwCount = 1;
        Frames(1);
        ASSERT_EQ(SubState(), "ViolateState");
        const engine::Micros stopped = eng().time().gameMicros();
        while (loop.phase() != Phase::AwaitingSecondChance) {
            expectFreezeMatchesScreens();
            Frames(1);
        }
        // The offer waits for an answer, so half a second of real frames passes without game time
        // moving.
        Frames(30);
        expectFreezeMatchesScreens();
        EXPECT_EQ(eng().time().gameMicros(), stopped);
        if (round == 0) {
            loop.SecondChance();
        } else {
            loop.OnPlayerCloseSecondChancePanel();
        }
        loop.subStateMachine->SwitchState(0);
        Frames(1);
        expectFreezeMatchesScreens();
        // One more frame lets game time move on from where it stopped, after a refusal as well as
        // after a resume.
        Frames(1);
        EXPECT_GT(eng().time().gameMicros(), stopped);
    }
    EXPECT_EQ(loop.phase(), Phase::Ending);
}

TEST_F(GameControllerTest, LeavingTheSceneSaysSoOnce) {
    StartLevel(MakeLevel(60, 10, {}));
    Frames(5);
    EXPECT_EQ(log_.CountOf(VekMessageType::OnChangeScene), 0);
    // Destroying the level object is what sends the message. The log belongs to the fixture and
    // not to the level, so it can still be read afterwards.
    EndLevel();
    EXPECT_EQ(log_.CountOf(VekMessageType::OnChangeScene), 1);
}

}  // namespace
}  // namespace velmora::testing
