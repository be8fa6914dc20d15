/*
 * Exercises a fire that burns logs to warm queued guests, who pay once warm and move on to
 * check-in. PlaceFire() builds a refill point and the fire, wires them together and starts the
 * level; Guest(), Restock() and Light() then act on that fire through fire_ and refill_, so
 * PlaceFire() has to run first. Waits are counted in frames, and limits allow a frame or two of
 * slack around the expected seconds. A derived fixture swaps the simple refill point for a real
 * log pile.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/nav/nav_agent.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/customer_controller.hpp"
#include "screens/level/level_boost_effects.hpp"
#include "stations/fireplace.hpp"
#include "stations/souvenir_refill_machine.hpp"
#include "stations/station_test.hpp"
#include "stations/virtual_machine.hpp"

namespace velmora::testing {

namespace {

constexpr int kFireId = 910;
constexpr int kRefillId = 911;
constexpr int kFee = 5;  // ingredient 100's coins at the fire's level 1
constexpr engine::Vec2 kFireAt{640, 250};
constexpr engine::Vec2 kFireTarget{640, 360};
constexpr engine::Vec3 kHead{400, 420, 0};

// A fire (two-second step, logs burning `activeTime` seconds, three log pictures, two logs per
// refill) whose refill point is a plain station whose work action restocks it, and real guests.
class FireplaceTest : public StationTest {
protected:
    // The refill point is built first because the fire's setup takes a reference to it. The
    // reverse link goes through fire_, which is read only when the refill point works, so it may
    // still be null when the work action is stored. PlayLevel() comes last, when both stations
    // exist.
    Fireplace& PlaceFire(float activeTime = 20) {
        Machine(kRefillId, 1, {1});
        Machine(kFireId, 1, {2, 2});
        // Changes the entry added last, so this has to follow the fire's Machine() call directly.
        // The hotel is then handed over again with the burning times filled in, before the
        // stations are created.
        hotel_.machines.back().activeTimes = {activeTime, activeTime};
        hotels().SetHotels({hotel_});
        refill_ = &AddStation<VirtualMachine>(
            "LogPile", kRefillId, {1000, 250}, {1000, 360},
            [this](VirtualMachine& point) { point.workEvent = {[this] { fire_->Refill(); }}; });
        Fireplace& fire =
            AddStation<Fireplace>("Fireplace", kFireId, kFireAt, kFireTarget, [this](Fireplace& f) {
                engine::GameObject& object = f.gameObject();
                f.itemId = 100;
                f.itemMax = 2;
                f.refiller = engine::Ref<MachineBase>(*refill_);
                f.activeClock = engine::Ref<RoundClockController>(
                    BuildRoundClock(object, "ActiveClock", {0, kUnit, -0.1f}, kUnit));
                engine::GameObject& logs = object.CreateChild("Logs");
                for (int k = 0; k < 3; ++k) {
                    logs.CreateChild("Log_" + std::to_string(k));
                }
                f.items = engine::Ref<engine::GameObject>(logs);
                engine::GameObject& head = scene().CreateRoot("FireQueue");
                head.transform().SetPosition(kHead);
                f.queueTarget = engine::Ref<engine::GameObject>(head);
            });
        fire_ = &fire;
        PlayLevel();
        return fire;
    }

    // A frozen guest (its entry asks for the fire) standing at `at`, given to the fire.
    CustomerController& Guest(engine::Vec3 at = kHead, int preCheckIn = 1) {
        // preCheckIn is set before the guest is given to the fire, because TakeCustomer() decides
        // at once whether the guest is served: with 0 it goes straight to check-in.
        CustomerController& guest = BuildGuest(at);
        guest.customerData.preCheckIn = preCheckIn;
        guest.gameObject().SetActive(true);
        fire_->TakeCustomer(guest.gameObject());
        return guest;
    }

    bool Queued(const CustomerController& guest) const {
        // Compares object addresses, so another guest in the queue is not mistaken for this one.
        for (const auto& entry : fire_->queueCustomers) {
            if (entry.get() == &guest.gameObject()) {
                return true;
            }
        }
        return false;
    }

    int LogsShown() const {
        int shown = 0;
        const engine::GameObject& logs = *fire_->items.get();
        for (std::size_t k = 0; k < logs.childCount(); ++k) {
            // The fire shows its stock by switching log pictures on and off, so the active
            // children are the visible logs.
            shown += logs.child(k).activeSelf() ? 1 : 0;
        }
        return shown;
    }

    // Restocks through the refill point and waits until the clerk is free again.
    void Restock() {
        // The clerk has to be idle again before a test counts frames from its next tap, or the
        // rest of this job would be counted too. A failed ASSERT leaves only this helper; the
        // calling test goes on.
        Tap(*refill_);
        ASSERT_GE(FramesUntil([&] { return fire_->itemLeft == fire_->itemMax; }), 0);
        ASSERT_GE(FramesUntil([&] { return clerk_->isIdle(); }), 0);
    }

    // Taps the fire and steps until it burns: the frames it took.
    int Light() {
        // The count covers the walk and the two-second step. The fire needs a log, since a tap on
        // an empty one starts no walk, and it must not be burning already, or the wait ends at
        // once.
        Tap(*fire_);
        return FramesUntil([&] { return fire_->burning(); });
    }

    Fireplace* fire_ = nullptr;
    VirtualMachine* refill_ = nullptr;
};

TEST_F(FireplaceTest, StartsWithoutLogsAndATapOnAnEmptyFireCostsNoWalk) {
    Fireplace& fire = PlaceFire();
    EXPECT_EQ(fire.itemLeft, 0);
    EXPECT_EQ(LogsShown(), 0);
    Tap(fire);
    // Three seconds leave time for a walk to begin if the tap had been accepted, so a clerk still
    // at home shows that it was refused.
    StepSeconds(3);
    EXPECT_EQ(ClerkPosition(), kClerkHome) << "the empty fire's precheck fails: no walk";
    EXPECT_EQ(fire.burns(), 0);
    EXPECT_TRUE(fire.isWorkDone());

    Restock();
    EXPECT_EQ(fire.itemLeft, 2);
    EXPECT_EQ(LogsShown(), 2);
}

TEST_F(FireplaceTest, AStepBurnsOneLogAndAQueuedGuestIsWarmedForSixSecondsThenPays) {
    Fireplace& fire = PlaceFire();
    Restock();
    CustomerController& guest = Guest();
    ASSERT_GE(FramesUntil([&] { return Queued(guest); }), 0);
    EXPECT_FLOAT_EQ(guest.alphaMask(), Fireplace::kFrostAlpha) << "arrives frozen";
    EXPECT_EQ(guest.tint(), fire.freezeColor);
    // The cold head is announced on the bus only: it keeps its own clock.
    ASSERT_GE(FramesUntil([&] { return fire.announcements() == 1; }), 0);
    EXPECT_NE(guest.clock(), guest.clockFront.get());

    // The clerk walks and works two seconds before the fire burns.
    const int lit = Light();
    // Two seconds is only the lower limit, because the walk comes on top and its length is not
    // fixed here.
    EXPECT_GE(lit, FramesIn(2) - 1);
    EXPECT_EQ(fire.itemLeft, 1);
    EXPECT_EQ(LogsShown(), 1);
    // Read after lighting, so the difference below is what this guest pays and nothing else.
    const int coins = game_->coinGain;

    // The guest was queued before the fire was lit, so its warming starts with the burn and takes
    // the full kWarmSeconds from here.
    const int warmed = FramesUntil([&] { return !guest.IsWaiting; });
    EXPECT_GE(warmed, FramesIn(Fireplace::kWarmSeconds) - 1) << "not let through early";
    EXPECT_LE(warmed, FramesIn(Fireplace::kWarmSeconds) + 1);
    EXPECT_EQ(game_->coinGain, coins + kFee) << "the fee, not doubled";
    EXPECT_FLOAT_EQ(guest.alphaMask(), 0) << "thawed";
    EXPECT_TRUE(fire.waitingCustomers.empty());

    // After its thanks it leaves the queue for the check-in line, once.
    StepSeconds(1.2);
    // Paying and leaving are separate moments: the guest no longer waits but keeps its place while
    // it thanks. It is still there after 1.2 seconds and has to be gone within 0.3 seconds more.
    EXPECT_TRUE(Queued(guest)) << "still thanking";
    ASSERT_GE(FramesUntil([&] { return !Queued(guest); }, FramesIn(0.3)), 0);
    EXPECT_EQ(guest.state, CustomerState::PreCheckIn);
    StepSeconds(0.1);
    EXPECT_TRUE(fire.pendingCheckInCustomers.empty());
    EXPECT_EQ(game_->coinGain, coins + kFee);
}

TEST_F(FireplaceTest, AGuestJoiningLateNeedsASecondBurnAndWalkingGuestsDoNotWarm) {
    Fireplace& fire = PlaceFire();
    Restock();
    ASSERT_GE(Light(), 0);
    // Logs burn 20 seconds, so a guest joining after 17 gets about 3 of the 6 seconds it needs.
    // The limits of 2.5 and 3.1 below leave room for the frames it takes to join the queue.
    StepSeconds(17);
    CustomerController& late = Guest();
    // A second guest still walking from afar while the fire burns.
    CustomerController& walker = Guest({kHead.x + 800, kHead.y, 0});
    ASSERT_GE(FramesUntil([&] { return !fire.burning(); }, FramesIn(4)), 0);
    EXPECT_GT(late.subTimeElapse, 2.5f);
    EXPECT_LT(late.subTimeElapse, 3.1f);
    EXPECT_FLOAT_EQ(walker.subTimeElapse, 0) << "not in the queue yet";
    // The frost fades in step with the warmth: after 3 of 6 seconds the mask is 1 - 3/6 = 0.5.
    EXPECT_NEAR(late.alphaMask(), 1 - late.subTimeElapse / 6, 1e-4);
    // Five seconds without a fire would be more than enough to finish the warming if it went on,
    // so this shows that warmth grows only while the fire burns.
    StepSeconds(5);
    EXPECT_TRUE(late.IsWaiting) << "half warm: the fire went out before six seconds";

    ASSERT_GE(Light(), 0);
    // Warmth from the first burn is kept, so only the rest is needed: with 3 seconds collected, 6
    // - 3 = 3 seconds remain.
    const int left = FramesIn(Fireplace::kWarmSeconds - late.subTimeElapse);
    const int warmed = FramesUntil([&] { return !late.IsWaiting; });
    EXPECT_GE(warmed, left - 2);
    EXPECT_LE(warmed, left + 2);
    EXPECT_TRUE(walker.IsWaiting);
    EXPECT_GT(walker.subTimeElapse, 0) << "it reached the queue during the second burn";
}

TEST_F(FireplaceTest, TwoWarmGuestsAreLetThroughOneByOneFromTheHeadPlace) {
    Fireplace& fire = PlaceFire();
    Restock();
    CustomerController& first = Guest();
    // Placed one queue step behind the head, so both guests can be queued and warming before the
    // fire is lit.
    CustomerController& second = Guest(kHead + fire.offSet * kUnit);
    ASSERT_GE(FramesUntil([&] { return Queued(first) && Queued(second); }), 0);
    const int coins = game_->coinGain;
    ASSERT_GE(Light(), 0);
    ASSERT_GE(FramesUntil([&] { return !first.IsWaiting; }), 0);
    // Warming goes on for the whole queue at once, but letting through happens only at the head.
    // The second guest is therefore fully warm here and still waits.
    EXPECT_GE(second.subTimeElapse, Fireplace::kWarmSeconds) << "warmed at the same time";
    EXPECT_TRUE(second.IsWaiting) << "not at the head place";
    EXPECT_EQ(game_->coinGain, coins + kFee);

    // It moves up once the first guest has left the queue after its thanks.
    const int moved = FramesUntil([&] { return !second.IsWaiting; });
    // The second guest needs no more warming, so its wait is the first guest's let-through delay
    // plus the move to the head place, for which half a second is allowed.
    EXPECT_GT(moved, FramesIn(Fireplace::kLetThroughDelayMs / 1000.0) - 2);
    EXPECT_LT(moved, FramesIn(Fireplace::kLetThroughDelayMs / 1000.0 + 0.5));
    EXPECT_FALSE(Queued(first));
    EXPECT_EQ(game_->coinGain, coins + 2 * kFee);
}

TEST_F(FireplaceTest, GuestsTheFireDoesNotServeGoStraightToCheckInUntinted) {
    PlaceFire();
    CustomerController& guest = Guest(kHead, 0);
    EXPECT_EQ(guest.state, CustomerState::PreCheckIn);
    EXPECT_FLOAT_EQ(guest.alphaMask(), 0);
    EXPECT_TRUE(fire_->waitingCustomers.empty());
    StepSeconds(1);
    EXPECT_FALSE(Queued(guest));
}

TEST_F(FireplaceTest, TheHatRelightsTheFireWithoutALogAndCannotRestockIt) {
    Fireplace& fire = PlaceFire();
    fire.CompleteWork();  // the magic hat, no step running
    ASSERT_GE(FramesUntil([&] { return fire.burning(); }, 2), 0);
    EXPECT_EQ(fire.itemLeft, 0);
    // The hat finishing the refill point calls Refill outside the point's step.
    EXPECT_FALSE(fire.AcceptsRefill());
    fire.Refill();
    EXPECT_EQ(fire.itemLeft, 0) << "only the refill point's own step restocks";

    // During a step, the hat ends it: one log burnt, one burning period started.
    Restock();
    Tap(fire);
    ASSERT_GE(FramesUntil([&] { return fire.stepRunning(); }), 0);
    // Relighting above already counted as a burn, so the check compares with the count at this
    // point instead of a fixed number.
    const int burns = fire.burns();
    fire.CompleteWork();
    ASSERT_GE(FramesUntil([&] { return fire.burns() > burns; }, 3), 0);
    // Half a second gives the interrupted step time to finish, so a second start or a second log
    // used would show in the checks below.
    StepSeconds(0.5);
    EXPECT_EQ(fire.burns(), burns + 1);
    EXPECT_EQ(fire.itemLeft, 1);
    EXPECT_TRUE(fire.isWorkDone());
}

// The fire's real refill point: the clerk brings a log bundle (item kLogs) to the log pile.
class FireplaceLogPileTest : public FireplaceTest {
protected:
    static constexpr int kLogs = 700;

    // PlaceFire() wires the fire to the simple refill point, so the link is replaced afterwards
    // with the real pile. The pile gets the fire as its target in turn; both directions are needed
    // for a restock.
    Fireplace& PlaceFireAndPile() {
        AddTemplates({Item(kLogs)});
        Machine(kPileId, 1, {0});
        pile_ = &AddStation<SouvenirRefillMachine>(
            "RealPile", kPileId, {200, 250}, {200, 360},
            [](SouvenirRefillMachine& point) { point.itemId = kLogs; });
        Fireplace& fire = PlaceFire();
        fire.refiller = engine::Ref<MachineBase>(*pile_);
        pile_->refillMachine = engine::Ref<engine::GameObject>(fire.gameObject());
        return fire;
    }

    static constexpr int kPileId = 912;
    SouvenirRefillMachine* pile_ = nullptr;
};

TEST_F(FireplaceLogPileTest, TheHatLeavesTheLogsInTheClerksHandForThePilesOwnStep) {
    Fireplace& fire = PlaceFireAndPile();
    GiveClerk(kLogs);
    MagicHatEffect(eng());
    ASSERT_GE(FramesUntil([&] { return fire.burning(); }, 3), 0) << "the hat relights the fire";
    // The two checks belong together: if the fire stays empty, the clerk must still hold the logs,
    // or they would be lost without a refill.
    EXPECT_EQ(fire.itemLeft, 0) << "the hat does not restock the fire";
    EXPECT_EQ(HandItem(0), kLogs) << "so the logs stay in hand";

    Tap(*pile_);
    ASSERT_GE(FramesUntil([&] { return fire.itemLeft == fire.itemMax; }), 0);
    EXPECT_EQ(LogsShown(), fire.itemMax);
    ASSERT_GE(FramesUntil([&] { return clerk_->isIdle(); }), 0);
    EXPECT_FALSE(clerk_->HaveItem(kLogs)) << "used up by the restock";
}

TEST_F(FireplaceTest, ALogBurningNoTimeShowsAFullFireAndWarmsNobody) {
    Fireplace& fire = PlaceFire(0);
    // With a burning time of zero the fraction cannot be elapsed time divided by duration. It has
    // to read 1 even before the fire is ever lit, and stay finite after it.
    EXPECT_FLOAT_EQ(fire.burnFraction(), 1);
    Restock();
    CustomerController& guest = Guest();
    ASSERT_GE(FramesUntil([&] { return Queued(guest); }), 0);
    Tap(fire);
    // Waits on the burn count, not through Light(), because a burn of no length may never be seen
    // as burning().
    ASSERT_GE(FramesUntil([&] { return fire.burns() == 1; }), 0);
    StepSeconds(1);
    EXPECT_FALSE(fire.burning());
    EXPECT_TRUE(std::isfinite(fire.burnFraction()));
    EXPECT_FLOAT_EQ(guest.subTimeElapse, 0);
    EXPECT_TRUE(guest.IsWaiting);
}

}  // namespace

}  // namespace velmora::testing
