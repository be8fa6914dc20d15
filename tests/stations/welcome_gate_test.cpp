/*
 * Checks a gate that holds guests in a queue until the clerk opens it, then lets them through one
 * by one for a toll and hands them to the check-in line. PlaceGate builds the station and each
 * test then calls PlayLevel before it brings in guests. Queued puts guests at the gate, and the
 * tests follow them through the gate's queue and counters, the coins earned and the spawner's
 * line. Time is counted in frames, so expected durations carry a tolerance of a frame or so.
 */
#include "stations/welcome_gate.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/boost_type.hpp"
#include "engine/anim/animator.hpp"
#include "stations/queue_station_test.hpp"

namespace velmora::testing {
namespace {

constexpr int kGateId = 970;
constexpr int kToll = 7;  // ingredient 100's coins at the gate's level 2
// The level 2 entry of the default open times {6, 8}.
constexpr double kOpenSeconds = 8;

// A gate at level 2 (work times [3, 2.5], open times [6, 8]) whose item is ingredient 100.
class WelcomeGateTest : public QueueStationTest {
protected:
    static constexpr engine::Vec3 kHead{500, 450, 0};
    // 14 s in all with the desk's 3 s.
    static constexpr double kPatience = kDeskSeconds + 7 + 4;  // seconds at the gate

    // The defaults give a gate that can open. The queue head object is created first because the
    // setup links the station to it, and the level is set to 2 so that the second entry of each
    // time list applies.
    WelcomeGate& PlaceGate(int unlock = 1, bool active = true,
                           std::vector<std::int32_t> openTimes = {6, 8}) {
        Machine(kGateId, unlock, {3, 2.5f}, std::move(openTimes));
        SetLevel(kGateId, 2);
        engine::GameObject& head = scene().CreateRoot("GateQueueHead");
        head.transform().SetPosition(kHead);
        WelcomeGate& gate = AddStation<WelcomeGate>(
            "Gate", kGateId, {400, 300}, {400, 360}, [&](WelcomeGate& station) {
                engine::GameObject& object = station.gameObject();
                station.designUnit = kUnit;
                station.itemId = kOrderItem;
                station.receiptTableId = kDeskId;
                station.queueTarget = engine::Ref<engine::GameObject>(head);
                station.clock = engine::Ref<RoundClockController>(
                    BuildRoundClock(object, "OpenClock", {0, -2 * kUnit, -0.1f}, kUnit));
                station.gate = engine::Ref<engine::Animator>(
                    object.CreateChild("Body").AddComponent<engine::Animator>());
            });
        // Switched off before the caller starts the level, so the gate is already inactive when
        // play begins.
        if (!active) {
            gate.gameObject().SetActive(false);
        }
        return gate;
    }

    // Creates the guest on the queue place with the given index, so it hardly has to walk. Pass
    // indexes in queue order, starting at 0 for the head.
    CustomerController& Queued(WelcomeGate& gate, int index) {
        CustomerController& guest = Guest(gate.PlacePosition(index));
        gate.TakeCustomer(guest.gameObject());
        return guest;
    }

    bool InCheckInLine(const CustomerController& guest) const {
        const auto& line = spawner_->lines.queueCustomers();
        // The line stores object ids, so the guest is looked up by id and not by address.
        return std::find(line.begin(), line.end(), guest.gameObject().objectId()) != line.end();
    }

    static constexpr int kOrderItem = 100;
};

// An announcement goes out when the queue changes, not as time passes: 1 for the first guest, 2
// when another joins behind it, 3 when the first leaves.
TEST_F(WelcomeGateTest, AClosedGateAnnouncesItsHeadPerChangeAndTheUnservedGuestLeavesUnpaid) {
    WelcomeGate& gate = PlaceGate();
    PlayLevel();
    CustomerController& first = Queued(gate, 0);
    // The guest is destroyed before the test ends, so its end is watched through this reference;
    // first must not be used after that.
    const engine::Ref<CustomerController> weakFirst(first);
    ASSERT_GT(FramesUntil([&] { return first.IsWaiting; }), 0);
    // Patience is measured from the moment the guest starts waiting, not from when it was queued.
    const engine::Micros waitingSince = eng().time().gameMicros();
    ASSERT_GT(FramesUntil([&] { return gate.announcements() == 1; }), 0);
    Frames(FramesIn(1));
    EXPECT_EQ(orders.size(), 1u);
    EXPECT_EQ(shownItems, std::vector<int>{kOrderItem});
    // About 8 s have passed by now, so the second guest still has roughly 8 of its 14 s left when
    // the first one gives up.
    Frames(FramesIn(7));  // the second comes late enough to outlast the first
    EXPECT_EQ(gate.announcements(), 1);
    CustomerController& second = Queued(gate, 1);
    ASSERT_GT(FramesUntil([&] { return gate.queueCustomers.size() == 2; }), 0);
    Frames(FramesIn(1));
    EXPECT_EQ(gate.announcements(), 2);
    EXPECT_EQ(orders.size(), 2u);

    // The first guest's patience (the desk's 3 s, then 7 and 4) runs out, not early.
    ASSERT_GT(FramesUntil([&] { return first.isTimedOut(); }, FramesIn(kPatience)), 0);
    EXPECT_NEAR(engine::MicrosToSeconds(eng().time().gameMicros() - waitingSince), kPatience,
                1.0 / kFps);
    EXPECT_EQ(game_->guestOut, 1);
    // A guest that times out counts as lost and pays nothing.
    EXPECT_EQ(game_->coinGain, 0);
    EXPECT_EQ(first.preCheckInCompleted, 0);
    // Mad for a moment, then out of the queue: the second guest becomes the head, announced
    // once more; the first walks out of the hotel and is gone, never in the check-in line.
    ASSERT_GT(FramesUntil([&] { return gate.queueCustomers.size() == 1; }, FramesIn(2)), 0);
    EXPECT_EQ(gate.Head(), &second);
    Frames(FramesIn(1));
    EXPECT_EQ(gate.announcements(), 3);
    EXPECT_EQ(orders.size(), 3u);
    EXPECT_GT(FramesUntil([&] { return !Alive(weakFirst); }, FramesIn(10)), 0);
    EXPECT_EQ(game_->coinGain, 0);
    EXPECT_EQ(gate.passedCount(), 0);
    EXPECT_TRUE(spawner_->lines.queueCustomers().empty());
}

struct OpenCase {
    const char* name;
    std::optional<BoostType> boost;
    // Level 2 work takes 2.5 s; the work speed boost halves it to 1.25 s, and double coins leave
    // it alone.
    double workSeconds;
};

class WelcomeGateOpenTest : public WelcomeGateTest,
                            public ::testing::WithParamInterface<OpenCase> {};

TEST_P(WelcomeGateOpenTest, TheOpenedGateLetsTheQueueThroughOneByOneForTheToll) {
    const OpenCase& c = GetParam();
    WelcomeGate& gate = PlaceGate();
    if (c.boost) {
        // Boosts are set before the level starts.
        levels().boosts = {*c.boost};
    }
    PlayLevel();
    CustomerController& first = Queued(gate, 0);
    CustomerController& second = Queued(gate, 1);
    ASSERT_GT(FramesUntil([&] { return gate.queueCustomers.size() == 2; }), 0);
    // Half a second with both guests queued shows that a closed gate lets nobody pass.
    Frames(FramesIn(0.5));
    EXPECT_FALSE(gate.isOpen());
    EXPECT_EQ(gate.passedCount(), 0);

    Tap(gate);
    // Zero frames is accepted here, as the step may already be running right after the tap.
    ASSERT_GE(FramesUntil([&] { return gate.stepRunning(); }), 0);
    EXPECT_EQ(gate.gate->currentState(), "Idle");
    EXPECT_NEAR(FramesUntil([&] { return gate.isOpen(); }), FramesIn(c.workSeconds), 1);
    const engine::Micros openedAt = eng().time().gameMicros();
    EXPECT_EQ(gate.gate->currentState(), "Work");
    EXPECT_FLOAT_EQ(gate.timeActiveMax, kOpenSeconds);
    // The clock is checked one frame after the opening, not in the same frame.
    Frames(1);
    EXPECT_TRUE(gate.clock->IsActive());

    // The head passes at once and pays the toll, never doubled; the second waits its turn.
    ASSERT_GE(FramesUntil([&] { return gate.passedCount() == 1; }, 2), 0);
    EXPECT_EQ(first.preCheckInCompleted, 1);
    // 7 coins in every case, including the double coin one; both guests together bring 14.
    EXPECT_EQ(game_->coinGain, kToll);
    EXPECT_EQ(second.preCheckInCompleted, 0);
    // Handed to the check-in line once it has stood still for 1.3 s, not before.
    EXPECT_NEAR(FramesUntil([&] { return InCheckInLine(first); }), FramesIn(1.3), 2);
    EXPECT_EQ(first.state, CustomerState::PreCheckIn);
    EXPECT_EQ(gate.Head(), &second);
    EXPECT_EQ(gate.passedCount(), 1);
    // The second guest passes only after the first has reached the check-in line, so the gate
    // handles one guest at a time.
    ASSERT_GT(FramesUntil([&] { return gate.passedCount() == 2; }, FramesIn(1)), 0);
    EXPECT_EQ(game_->coinGain, 2 * kToll);
    ASSERT_GT(FramesUntil([&] { return InCheckInLine(second); }, FramesIn(2)), 0);
    EXPECT_TRUE(gate.queueCustomers.empty());
    EXPECT_TRUE(gate.waitingCustomers.empty());
    EXPECT_EQ(game_->coinGain, 2 * kToll);

    // The gate closes after its open time, counted from its opening.
    ASSERT_GT(FramesUntil([&] { return !gate.isOpen(); }, FramesIn(kOpenSeconds)), 0);
    EXPECT_NEAR(engine::MicrosToSeconds(eng().time().gameMicros() - openedAt), kOpenSeconds,
                1.0 / kFps);
    EXPECT_EQ(gate.gate->currentState(), "Idle");
    EXPECT_FALSE(gate.clock->IsActive());
}

INSTANTIATE_TEST_SUITE_P(Boosts, WelcomeGateOpenTest,
                         ::testing::Values(OpenCase{"NoBoost", std::nullopt, 2.5},
                                           OpenCase{"DoubleCoin", BoostType::DoubleCoin, 2.5},
                                           OpenCase{"WorkSpeed", BoostType::WorkSpeed, 1.25}),
                         [](const ::testing::TestParamInfo<OpenCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(WelcomeGateTest, TheGateStaysOpenForItsOpenTimeAndTheHatOpensItMidStep) {
    WelcomeGate& gate = PlaceGate();
    PlayLevel();
    Tap(gate);
    ASSERT_GE(FramesUntil([&] { return gate.stepRunning(); }), 0);
    // One second into a 2.5 s step, so the gate is still shut when the hat is used.
    Frames(FramesIn(1));
    EXPECT_FALSE(gate.isOpen());
    gate.CompleteWork();  // the magic hat
    EXPECT_TRUE(gate.isOpen());
    EXPECT_TRUE(gate.isWorkDone());
    EXPECT_FALSE(gate.stepRunning());
    EXPECT_EQ(clerk_->lastAnimation(), "Idle");
    // Opened once: the cut step does not open it again at its next frame.
    Frames(3);
    // Three frames after opening, three frames of the 8 s are gone. A second opening would have
    // reset the time, leaving at least a frame more than the half-frame tolerance allows.
    EXPECT_NEAR(gate.timeLeft, kOpenSeconds - 3.0 / kFps, 0.5 / kFps);
}

// With an open time of 0 at level 2, the gate opens and shuts within the CompleteWork call, so
// even a guest already waiting at the head stays put and pays nothing.
TEST_F(WelcomeGateTest, AGateWithoutOpenTimeShutsAtOnceAndLetsNobodyThrough) {
    WelcomeGate& gate = PlaceGate(1, true, {0, 0});
    PlayLevel();
    CustomerController& guest = Queued(gate, 0);
    ASSERT_GT(FramesUntil([&] { return guest.IsWaiting; }), 0);
    gate.CompleteWork();
    EXPECT_FALSE(gate.isOpen());
    EXPECT_EQ(gate.gate->currentState(), "Idle");
    Frames(FramesIn(1));
    EXPECT_EQ(gate.passedCount(), 0);
    EXPECT_EQ(game_->coinGain, 0);
}

// Two ways a gate can be unusable: its unlock level is not reached, or its object is switched off.
enum class Unplayable { Locked, Inactive };

class WelcomeGateRouteTest : public WelcomeGateTest,
                             public ::testing::WithParamInterface<Unplayable> {};

TEST_P(WelcomeGateRouteTest, AGateThatCannotOpenSendsItsGuestsStraightToTheCheckInLine) {
    const bool locked = GetParam() == Unplayable::Locked;
    // Each case breaks one condition and keeps the other: Locked is unlock level 5 but active,
    // Inactive is unlock level 1 but switched off.
    WelcomeGate& gate = PlaceGate(locked ? 5 : 1, locked);
    PlayLevel();
    CustomerController& guest = Guest();
    gate.TakeCustomer(guest.gameObject());
    EXPECT_EQ(guest.state, CustomerState::PreCheckIn);
    EXPECT_TRUE(gate.waitingCustomers.empty());
    // Five frames are far fewer than the 1.3 s an opened gate needs to hand a guest over, so the
    // guest cannot have gone through the gate's queue.
    ASSERT_GT(FramesUntil([&] { return InCheckInLine(guest); }, 5), 0);
    // The extra second gives a late queue entry or toll time to show up.
    Frames(FramesIn(1));
    EXPECT_TRUE(gate.queueCustomers.empty());
    EXPECT_EQ(game_->coinGain, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WelcomeGateRouteTest,
                         ::testing::Values(Unplayable::Locked, Unplayable::Inactive),
                         [](const ::testing::TestParamInfo<Unplayable>& info) {
                             return std::string(info.param == Unplayable::Locked ? "Locked"
                                                                                 : "Inactive");
                         });

}  // namespace
}  // namespace velmora::testing
