/*
 * Steps a guest through its waits and checks when its patience phases change, what serving or
 * losing it adds to the counters, and how its route goes on. A wait starts with DoWait, called
 * directly or by a WaitCommand, and ends when StopWaiting serves the guest or its patience runs
 * out. IsWaitDone follows later, after the mad animation or the delay given to StopWaiting. The
 * guest's state during the wait decides which counters change.
 */
#include "level/customer_controller.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/trigger_zone.hpp"
#include "engine/scene/game_object.hpp"
#include "level/customer_test.hpp"
#include "level/move_command.hpp"
#include "level/wait_command.hpp"

namespace velmora::testing {
namespace {

TEST_F(CustomerControllerTest, UnservedWaitPassesItsPhasesAndGivesUpOnTime) {
    CustomerController& guest = Guest();
    guest.state = CustomerState::PreCheckIn;
    int waitTimeOuts = 0, completed = 0;
    guest.onWaitTimeOut.Add([&](CustomerController&) { ++waitTimeOuts; });
    guest.onCompletedAnimTimeOut.Add([&](CustomerController&) { ++completed; });
    guest.DoWait(kTimes);
    EXPECT_EQ(spawner_->waitingStarts, 1);

    // The phases last 10, 7 and 4 seconds, and each boundary is checked one frame before and one
    // frame after. The first stop is 10 s less a frame and two frames more pass it; taking 2 off
    // the next stretch then lands one frame before 17 s, and likewise before 21 s.
    Frames(FramesIn(10) - 1);
    EXPECT_TRUE(guest.isLike);
    EXPECT_EQ(guest.clock()->currentActiveClock(), 0);
    Frames(2);
    EXPECT_FALSE(guest.isLike);
    EXPECT_EQ(guest.clock()->currentActiveClock(), 1);

    Frames(FramesIn(7) - 2);
    EXPECT_NE(guest.lastAnimation(), CustomerController::BORED);
    Frames(2);
    EXPECT_EQ(guest.lastAnimation(), CustomerController::BORED);
    EXPECT_EQ(guest.clock()->currentActiveClock(), 2);

    Frames(FramesIn(4) - 2);
    EXPECT_EQ(counters_->guestOut, 0);
    EXPECT_TRUE(guest.IsWaiting);
    Frames(2);
    EXPECT_EQ(counters_->guestOut, 1);
    EXPECT_EQ(counters_->noServeCount, 0);
    EXPECT_EQ(guest.lastAnimation(), CustomerController::MAD);
    EXPECT_TRUE(guest.isTimedOut());
    EXPECT_FALSE(guest.isHappy);
    EXPECT_FALSE(guest.IsWaiting);
    // This hook runs as soon as patience is lost, while onCompletedAnimTimeOut waits until the mad
    // time is over.
    EXPECT_EQ(waitTimeOuts, 1);

    // Mad for 1.5 s before the wait counts as done and the route goes on.
    Frames(FramesIn(1.5) - 2);
    EXPECT_FALSE(guest.IsWaitDone());
    EXPECT_EQ(completed, 0);
    Frames(2);
    EXPECT_TRUE(guest.IsWaitDone());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(guest.clock(), guest.clockBack.get());
    // The loss was counted at the time-out and must not be counted again when the wait completes.
    EXPECT_EQ(counters_->guestOut, 1);
}

// A guest lost at a station adds to noServeCount, while one lost on entering or in a line adds to
// guestOut; each case expects the other counter to stay at 0.
struct TimeOutCase {
    const char* name;
    CustomerState state;
    int guestOut;
    int noServeCount;
};

class CustomerTimeOutTest : public CustomerControllerTest,
                            public ::testing::WithParamInterface<TimeOutCase> {};

TEST_P(CustomerTimeOutTest, LostPatienceCountsByWhereTheGuestWaited) {
    CustomerController& guest = Guest();
    guest.state = GetParam().state;
    guest.DoWait(kTimes);
    // The three phases add up to 10 + 7 + 4 = 21 seconds, and one more frame puts the guest past
    // the end.
    Frames(FramesIn(21) + 1);
    EXPECT_EQ(counters_->guestOut, GetParam().guestOut);
    EXPECT_EQ(counters_->noServeCount, GetParam().noServeCount);
}

INSTANTIATE_TEST_SUITE_P(
    States, CustomerTimeOutTest,
    ::testing::Values(TimeOutCase{"Entering", CustomerState::Start, 1, 0},
                      TimeOutCase{"CheckInLine", CustomerState::PreCheckIn, 1, 0},
                      TimeOutCase{"CheckOutLine", CustomerState::PreCheckOut, 1, 0},
                      TimeOutCase{"AtAStation", CustomerState::Ordering, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct ServeCase {
    const char* name;
    double servedAt;  // seconds into the wait
    CustomerState state;
    int likes;
    int happy;
    int coins;
    bool staysHappy;
};

class CustomerServeTest : public CustomerControllerTest,
                          public ::testing::WithParamInterface<ServeCase> {};

TEST_P(CustomerServeTest, ServingCountsTheMoodsOfTheWait) {
    const ServeCase& c = GetParam();
    CustomerController& guest = Guest();
    guest.state = c.state;
    // Set in every case, so the check-in rows also show that the reward is not paid there.
    guest.roomCheckoutReward = 30;
    guest.DoWait(kTimes);
    Frames(FramesIn(c.servedAt));
    // Waiting alone counts nothing, even after the first phase has passed; the counters move on
    // serving.
    EXPECT_EQ(counters_->Total(), 0);
    EXPECT_TRUE(guest.StopWaiting(0));
    EXPECT_EQ(counters_->likeGain, c.likes);
    EXPECT_EQ(counters_->happyGain, c.happy);
    EXPECT_EQ(counters_->coinGain, c.coins);
    EXPECT_EQ(guest.isHappy, c.staysHappy);
    // Nothing more comes of the wait once served.
    Frames(FramesIn(30));
    EXPECT_EQ(counters_->guestOut + counters_->noServeCount, 0);
    EXPECT_EQ(counters_->likeGain, c.likes);
}

// The first phase ends at 10 seconds, so 9 falls inside it and 12 in the second. At check-out,
// serving at 9 gives a like, a happy guest and 30 coins; serving at 12 still pays the 30 coins but
// gives neither of the others.
INSTANTIATE_TEST_SUITE_P(
    Times, CustomerServeTest,
    ::testing::Values(ServeCase{"InTheFirstPhase", 9, CustomerState::PreCheckIn, 1, 0, 0, true},
                      ServeCase{"InTheSecondPhase", 12, CustomerState::PreCheckIn, 0, 0, 0, false},
                      ServeCase{"CheckOutHappy", 9, CustomerState::PreCheckOut, 1, 1, 30, true},
                      ServeCase{"CheckOutLate", 12, CustomerState::PreCheckOut, 0, 0, 30, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomerControllerTest, ALaterWaitServedInTimeCannotMakeAnUnhappyGuestHappy) {
    CustomerController& guest = Guest();
    guest.DoWait(kTimes);
    // Already in the second phase, so this wait costs the guest its happiness.
    Frames(FramesIn(12));
    guest.StopWaiting(0);
    Frames(1);
    guest.state = CustomerState::PreCheckOut;
    guest.roomCheckoutReward = 30;
    guest.DoWait(kTimes);
    Frames(FramesIn(2));
    guest.StopWaiting(0);
    // The like depends on the current wait, which was served after 2 seconds, but happiness covers
    // the earlier wait too. The coins are paid either way.
    EXPECT_EQ(counters_->likeGain, 1);
    EXPECT_EQ(counters_->happyGain, 0);
    EXPECT_EQ(counters_->coinGain, 30);
}

TEST_F(CustomerControllerTest, PassHelpLengthensOnlyTheFirstPhase) {
    CustomerController& guest = Guest({20, 50}, {.greenTimePlus = 5});
    guest.DoWait(kTimes);
    // The first phase now ends at 10 + 5 = 15 seconds. The other two keep their 7 + 4 = 11, so
    // patience is lost at 26 seconds.
    Frames(FramesIn(15) - 1);
    EXPECT_TRUE(guest.isLike);
    Frames(2);
    EXPECT_FALSE(guest.isLike);
    Frames(FramesIn(11) - 2);
    EXPECT_EQ(counters_->guestOut, 0);
    Frames(2);
    EXPECT_EQ(counters_->guestOut, 1);
}

TEST_F(CustomerControllerTest, ServingTwiceOrAfterTimingOutCountsNothingMore) {
    CustomerController& guest = Guest();
    guest.state = CustomerState::PreCheckOut;
    guest.roomCheckoutReward = 30;
    int hooks = 0;
    guest.onWaitTimeOut.Add([&](CustomerController&) { ++hooks; });
    guest.DoWait(kTimes);
    Frames(FramesIn(1));
    EXPECT_TRUE(guest.StopWaiting(100));
    EXPECT_FALSE(guest.StopWaiting(100));
    EXPECT_EQ(counters_->likeGain, 1);
    EXPECT_EQ(counters_->happyGain, 1);
    EXPECT_EQ(counters_->coinGain, 30);
    // onWaitTimeOut runs for a served wait too, despite its name, and the refused second call does
    // not run it again.
    EXPECT_EQ(hooks, 1);

    // A second wait on the same guest, this time left to run out. Serving is then refused, and the
    // totals stay as the first wait left them.
    guest.DoWait(kTimes);
    Frames(FramesIn(21) + 1);
    ASSERT_TRUE(guest.isTimedOut());
    EXPECT_FALSE(guest.StopWaiting(0));
    EXPECT_EQ(counters_->likeGain, 1);
    EXPECT_EQ(counters_->coinGain, 30);
    // A new wait lifts the mark.
    guest.DoWait(kTimes);
    EXPECT_FALSE(guest.isTimedOut());
}

TEST_F(CustomerControllerTest, ServedWaitEndsAfterItsRealTimeDelayAndTheRouteGoesOn) {
    CustomerController& guest = Guest();
    guest.AddCommand(std::make_unique<WaitCommand>(engine::Ref<engine::GameObject>{}, kTimes));
    // The queued command has to start the wait before the guest can be served.
    Frames(1);
    ASSERT_NE(guest.activeCommand(), nullptr);
    ASSERT_EQ(guest.activeCommand()->name, "Wait");
    int completed = 0;
    guest.onCompletedAnimTimeOut.Add([&](CustomerController&) { ++completed; });
    eng().time().SetTimeScale(0.5);  // the delay is real time, whatever the game's speed
    // The delay is in milliseconds, so 500 is the half second stepped below. In game time at half
    // speed it would take twice as many frames, and the wait would still be active at the last
    // checks.
    guest.StopWaiting(500);
    // Queued behind the wait, so Move becoming the active command shows that the route has gone
    // on.
    guest.AddCommand(std::make_unique<MoveCommand>(engine::Vec3{100, 50, 0}));
    Frames(FramesIn(0.5) - 1);
    EXPECT_EQ(guest.activeCommand()->name, "Wait");
    EXPECT_EQ(completed, 0);
    Frames(3);
    EXPECT_EQ(completed, 1);
    ASSERT_NE(guest.activeCommand(), nullptr);
    EXPECT_EQ(guest.activeCommand()->name, "Move");
}

TEST_F(CustomerControllerTest, GameEndStopsEveryWaitAndSendsTheGuestOut) {
    CustomerController& guest = Guest();
    guest.state = CustomerState::PreCheckIn;
    guest.AddCommand(std::make_unique<WaitCommand>(engine::Ref<engine::GameObject>{}, kTimes));
    // One second short of the full 21, so the guest is still waiting when the game ends.
    Frames(FramesIn(20));
    engine::Ref<engine::GameObject> object(guest.gameObject());
    End();
    EXPECT_FALSE(guest.StopWaiting(0));
    // Runs past the moment when patience would have been lost; the ended wait must not count a
    // guest out.
    Frames(FramesIn(10));
    EXPECT_EQ(counters_->Total(), 0);
    StepUntil([&] { return !object; }, FramesIn(10));
    EXPECT_FALSE(object);
    EXPECT_EQ(spawner_->disposed, 1);
    EXPECT_EQ(counters_->Total(), 0);
}

TEST_F(CustomerControllerTest, GameEndDuringAServedDelayLeavesTheExitRouteAlone) {
    CustomerController& guest = Guest();
    guest.AddCommand(std::make_unique<WaitCommand>(engine::Ref<engine::GameObject>{}, kTimes));
    Frames(1);
    guest.StopWaiting(500);
    End();
    Frames(2);
    ASSERT_NE(guest.activeCommand(), nullptr);
    EXPECT_EQ(guest.activeCommand()->name, "Move");
    // The 500 ms delay of the served wait runs out during this second. Its completion must not cut
    // short the walk that the game's end gave the guest.
    Frames(FramesIn(1));
    EXPECT_EQ(guest.activeCommand()->name, "Move");
}

struct PatienceRuleCase {
    int hotel;
    int level;
    bool timesOut;
};

class CustomerPatienceRuleTest : public CustomerControllerTest,
                                 public ::testing::WithParamInterface<PatienceRuleCase> {};

TEST_P(CustomerPatienceRuleTest, FirstLevelsOfTheFirstHotelNeverRunOutOfPatience) {
    CustomerController& guest =
        Guest({20, 50}, {.hotel = GetParam().hotel, .level = GetParam().level});
    guest.DoWait(kTimes);
    // Far beyond the 21 seconds of the phases, so a guest still waiting here has patience that
    // does not run out.
    Frames(FramesIn(120));
    EXPECT_EQ(counters_->guestOut, GetParam().timesOut ? 1 : 0);
    EXPECT_EQ(guest.IsWaiting, !GetParam().timesOut);
    if (!GetParam().timesOut) {
        // The phases still pass on these levels: the like is lost and the clock rests on its last
        // phase, index 2. The guest can still be served, but that late it adds nothing to the
        // counters.
        EXPECT_FALSE(guest.isLike);
        EXPECT_EQ(guest.clock()->currentActiveClock(), 2);
        EXPECT_TRUE(guest.StopWaiting(0));
        EXPECT_EQ(counters_->Total(), 0);
    }
}

// Levels 1 and 2 of hotel 1 are exempt. Level 3 there and level 1 of hotel 2 show that the
// exemption depends on both numbers.
INSTANTIATE_TEST_SUITE_P(Levels, CustomerPatienceRuleTest,
                         ::testing::Values(PatienceRuleCase{1, 1, false},
                                           PatienceRuleCase{1, 2, false},
                                           PatienceRuleCase{1, 3, true},
                                           PatienceRuleCase{2, 1, true}));

TEST_F(CustomerControllerTest, AWaitWithoutPatienceEndsOnlyWhenServed) {
    CustomerController& guest = Guest();
    // Close to the largest float, about 3.4e38, so the first phase cannot end in the time stepped
    // here.
    guest.DoWait({3e38f, 0, 0});
    Frames(FramesIn(300));
    EXPECT_FALSE(guest.IsWaitDone());
    EXPECT_EQ(counters_->Total(), 0);
    EXPECT_TRUE(guest.StopWaiting(0));
    // Even with a delay of 0 the test allows a frame before it expects the wait to be done.
    Frames(1);
    EXPECT_TRUE(guest.IsWaitDone());
}

TEST_F(CustomerControllerTest, AGuestGoneDuringItsServedDelayIsLeftAlone) {
    CustomerController& guest = Guest();
    guest.AddCommand(std::make_unique<WaitCommand>(engine::Ref<engine::GameObject>{}, kTimes));
    Frames(1);
    int completed = 0;
    guest.onCompletedAnimTimeOut.Add([&](CustomerController&) { ++completed; });
    guest.StopWaiting(500);
    // Serving may already have counted something, so the total is noted here and only a later
    // change would fail.
    const int counted = counters_->Total();
    eng().Destroy(&guest.gameObject());
    // The 500 ms delay runs out in this time with the guest already destroyed, so its completion
    // must not reach the guest or its hook.
    Frames(FramesIn(2));
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(counters_->Total(), counted);
    EXPECT_EQ(spawner_->disposed, 1);
}

// The tag of the zone, the state of the guest and its place in the line together decide whether it
// is published as first.
struct HeadCase {
    const char* name;
    const char* tag;
    CustomerState state;
    int queueIndex;
    bool published;
};

class CustomerHeadTest : public CustomerControllerTest,
                         public ::testing::WithParamInterface<HeadCase> {};

TEST_P(CustomerHeadTest, EnteringALineHeadPublishesTheGuestAsFirst) {
    const HeadCase& c = GetParam();
    engine::GameObject& zoneObject = scene().CreateRoot("Head");
    zoneObject.transform().SetPosition({100, 50, 0});
    auto& zone = zoneObject.AddComponent<engine::TriggerZone>();
    zone.tag = c.tag;
    // 10 wide around x 100, which puts the near edge at 100 - 5 = 95.
    zone.SetRectangle({10, 100});
    HeadLog heads;
    engine::Connection subscription =
        MessageManager::instance(eng())->Subscribe(VekMessageType::OnCustomerBecameFirst, &heads);
    spawner_->queueIndex = c.queueIndex;
    CustomerController& guest = Guest({20, 50});
    guest.state = c.state;
    guest.AddCommand(std::make_unique<MoveCommand>(engine::Vec3{150, 50, 0}));
    // One unit a frame: the zone's edge at x 95 is 75 frames away.
    Frames(70);
    EXPECT_TRUE(heads.positions.empty());
    // The guest starts at x 20, so it was near 90 after 70 frames, short of the zone, and these 20
    // bring it to about 110, well past the edge.
    Frames(20);
    ASSERT_EQ(heads.positions.size(), c.published ? 1u : 0u);
    if (c.published) {
        // The published position is where the guest entered the zone, not where it stands now; 2
        // units allow for the frame in which the entry is noticed.
        EXPECT_NEAR(heads.positions[0].x, 95, 2);
    }
}

// Publishing needs a zone tag that fits the guest's state and a queue index of 0. CheckInBehind
// fails on its index of 2, WrongLine on its tag.
INSTANTIATE_TEST_SUITE_P(
    Zones, CustomerHeadTest,
    ::testing::Values(HeadCase{"CheckInFirst", CustomerController::CHECKIN_TAG,
                               CustomerState::PreCheckIn, 0, true},
                      HeadCase{"CheckInBehind", CustomerController::CHECKIN_TAG,
                               CustomerState::PreCheckIn, 2, false},
                      HeadCase{"CheckOutFirst", CustomerController::CHECKOUT_TAG,
                               CustomerState::PreCheckOut, 0, true},
                      HeadCase{"WrongLine", CustomerController::CHECKOUT_TAG,
                               CustomerState::PreCheckIn, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomerControllerTest, TheStateHashFollowsTheWait) {
    CustomerController& guest = Guest();
    auto hash = [&] {
        // A new hasher for each call, so that two results differ only through the guest's state.
        engine::StateHasher hasher;
        guest.HashState(hasher);
        return hasher.Finish();
    };
    const auto before = hash();
    guest.DoWait(kTimes);
    Frames(1);
    const auto waiting = hash();
    EXPECT_NE(before, waiting);
    // Takes the wait from its first phase into the second, which starts at 10 seconds.
    Frames(FramesIn(11));
    EXPECT_NE(hash(), waiting);
}

}  // namespace
}  // namespace velmora::testing
