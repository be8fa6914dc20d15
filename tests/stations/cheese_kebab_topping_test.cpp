/*
 * Tests the machines the clerk works by hand: cheese, kebab and topping. A tap queues a task, the
 * clerk walks over, a timed step runs, and the product lands in a hand. Some tests go that whole
 * way with Tap; others call Work directly to skip the walk and look at the step alone. Timing is
 * checked to the frame, so machines are set up first, then Start runs one frame and begins the
 * level.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "core/widgets/mecanim_animation_controller.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/skeleton_animation.hpp"
#include "stations/cheese_machine.hpp"
#include "stations/kebab_machine.hpp"
#include "stations/station_test.hpp"
#include "stations/topping_machine.hpp"

namespace velmora::testing {

namespace {

constexpr int kCheeseId = 600;
constexpr int kKebabId = 601;
constexpr int kToppingId = 602;
constexpr int kLeft = AssistantCharacter::kLeft;
constexpr int kRight = AssistantCharacter::kRight;

class HandMachineTest : public StationTest {
protected:
    HandMachineTest() {
        AddTemplates({Item(100), Item(101), Item(200), Item(201), Item(300), Item(400)});
        // Each step takes 2 s, which the FramesIn(2.0) waits below rely on. The 1 leaves the
        // machine unlocked at the start; the locked test registers the cheese machine again with
        // 3.
        Machine(kCheeseId, 1, {2});
        Machine(kKebabId, 1, {2});
        Machine(kToppingId, 1, {2});
    }

    CheeseMachine& Cheese(engine::Vec2 at = {300, 300}) {
        return AddStation<CheeseMachine>("Cheese", kCheeseId, at, at + engine::Vec2{0, 80},
                                         [](CheeseMachine& m) {
                                             // The two lists pair up by index: 100 becomes 200 and
                                             // 101 becomes 201.
                                             m.conditionItemId = {100, 101};
                                             m.itemId = {200, 201};
                                         });
    }
    KebabMachine& Kebab(engine::Vec2 at = {900, 300}) {
        // No input is set, so the kebab machine needs just a free hand.
        return AddStation<KebabMachine>("Kebab", kKebabId, at, at + engine::Vec2{0, 80},
                                        [](KebabMachine& m) { m.itemId = 400; });
    }
    ToppingMachine& Topping(engine::Vec2 at = {600, 300}) {
        return AddStation<ToppingMachine>("Topping", kToppingId, at, at + engine::Vec2{0, 80},
                                          [](ToppingMachine& m) {
                                              m.conditionItemId = 100;
                                              m.itemId = 300;
                                          });
    }
    // The cheese and topping machines wake at their first frame.
    void Start() {
        Frames(1);
        PlayLevel();
    }
};

TEST_F(HandMachineTest, CheeseMachineUsesTheRightHandsInputAndHandsOutItsProduct) {
    CheeseMachine& cheese = Cheese();
    Start();
    // The order decides the hands: the first item goes left, the second right. The machine accepts
    // both, so index 0 below shows that the right hand's item won.
    GiveClerk(101);
    GiveClerk(100);
    ASSERT_EQ(HandItem(kLeft), 101);
    ASSERT_EQ(HandItem(kRight), 100);

    Tap(cheese);
    ASSERT_GT(FramesUntil([&] { return cheese.stepRunning(); }), 1) << "after the walk";
    EXPECT_EQ(cheese.state, MachineStates::Working);
    EXPECT_EQ(cheese.currentIndex, 0) << "the right hand's 100";
    // Stops one frame short of the 2 s step, so the single frame after it pins the exact moment of
    // the swap.
    Frames(FramesIn(2.0) - 1);
    EXPECT_EQ(HandItem(kRight), 100) << "not one frame early";
    Frames(1);
    EXPECT_EQ(HandItem(kLeft), 101);
    EXPECT_EQ(HandItem(kRight), 200);
    EXPECT_EQ(cheese.state, MachineStates::Completed);
    EXPECT_TRUE(cheese.isWorkDone());
}

TEST_F(HandMachineTest, PrecheckFailingAtItsTurnCostsNoWalkShowsFullHandsForASecond) {
    ToppingMachine& topping = Topping();
    CheeseMachine& cheese = Cheese();
    KebabMachine& kebab = Kebab();
    Start();
    GiveClerk(100);
    Tap(topping);  // turns the 100 into a 300
    Tap(cheese);   // taken while the clerk still holds the 100; its turn finds none
    // The cheese task stops being done when its turn comes, which is after the topping step has
    // used up the 100.
    ASSERT_GT(FramesUntil([&] { return !cheese.isWorkDone(); }, 10 * kFps), 0);
    EXPECT_EQ(HandItem(kLeft), 300);
    const engine::Vec3 standing = ClerkPosition();
    // Comparing x is enough, as the topping machine and its second point share x = 600 while the
    // cheese machine is at 300.
    EXPECT_LT(std::abs(standing.x - 600), 1.0f) << "still at the topping machine";
    ASSERT_FALSE(clerk_->shownBubbles().empty());
    EXPECT_EQ(clerk_->shownBubbles().back().type, BubbleType::FULLHAND);
    EXPECT_EQ(clerk_->lastAnimation(), AssistantCharacter::FAIL);
    EXPECT_EQ(cheese.state, MachineStates::Standby);
    // Queued during the fail, so the clerk has a next task that must wait until the second is
    // over.
    Tap(kebab);
    Frames(FramesIn(1.0) - 1);
    EXPECT_FALSE(cheese.isWorkDone()) << "the fail holds the clerk for 1 s";
    EXPECT_EQ(ClerkPosition(), standing) << "no walk to the cheese machine";
    Frames(1);
    EXPECT_TRUE(cheese.isWorkDone());
    EXPECT_GT(FramesUntil([&] { return ClerkPosition() != standing; }, 3), 0)
        << "then it goes on with the next task";
    ASSERT_GT(FramesUntil([&] { return kebab.state == MachineStates::Completed; }, 10 * kFps), 0);
    // The 300 still fills the left hand, so the kebab goes to the right.
    EXPECT_EQ(HandItem(kRight), 400);
}

// Each hand machine, cut short mid-step, ends at its next frame with exactly one product.
struct CutCase {
    const char* name;
    int input;  // given to the clerk first, 0 for none
    int product;
    // The topping machine keeps 0.1 s on its display after the cut, the other two 0; the step
    // itself ends at the next frame in all three cases.
    float remainAfterCut;  // seconds shown
};

class HandMachineCutTest : public HandMachineTest, public ::testing::WithParamInterface<CutCase> {
protected:
    // Any name other than the first two falls through to the topping machine, so a new machine
    // needs its own branch here.
    HandMachine& Make(const std::string& name) {
        if (name == "Cheese") {
            return Cheese();
        }
        if (name == "Kebab") {
            return Kebab();
        }
        return Topping();
    }
};

TEST_P(HandMachineCutTest, CompleteWorkFinishesAtTheNextFrameWithOneProduct) {
    const CutCase c = GetParam();
    HandMachine& machine = Make(c.name);
    Start();
    if (c.input != 0) {
        GiveClerk(c.input);
    }
    // Called directly, so there is no walk and ten frames later the 2 s step is still running.
    machine.Work();
    Frames(10);
    machine.CompleteWork();
    // A second cut before the step has ended must not add a second product.
    machine.CompleteWork();
    EXPECT_FLOAT_EQ(machine.timeRemain, c.remainAfterCut);
    EXPECT_EQ(clerk_->lastAnimation(), CharacterBase::IDLE);
    EXPECT_FALSE(machine.isWorkDone()) << "not in the same frame";
    Frames(1);
    EXPECT_TRUE(machine.isWorkDone());
    EXPECT_EQ(HandItem(kLeft), c.product);
    EXPECT_EQ(HandItem(kRight), 0) << "one product only";
    machine.CompleteWork();  // no step runs: nothing more
    // Three seconds outlast a full 2 s step, so a timer that survived the cut would show up as an
    // extra item.
    Frames(3 * kFps);
    EXPECT_EQ(HandItem(kLeft), c.product);
    EXPECT_EQ(HandItem(kRight), 0);
}

INSTANTIATE_TEST_SUITE_P(Machines, HandMachineCutTest,
                         ::testing::Values(CutCase{"Cheese", 100, 200, 0},
                                           CutCase{"Kebab", 0, 400, 0},
                                           CutCase{"Topping", 100, 300, 0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandMachineTest, SecondWorkReplacesTheRunningStepSoOnlyOneProductComes) {
    KebabMachine& kebab = Kebab();
    Start();
    kebab.Work();
    Frames(30);
    kebab.Work();
    // Counted from the second Work call. Had the first step kept running, its product would have
    // come 30 frames earlier and the left hand would not be empty here.
    Frames(FramesIn(2.0) - 1);
    EXPECT_EQ(HandItem(kLeft), 0) << "the step started again";
    Frames(1);
    EXPECT_EQ(HandItem(kLeft), 400);
    Frames(kFps);
    EXPECT_EQ(HandItem(kRight), 0);
}

TEST_F(HandMachineTest, NoProductWhenTheInputLeftTheHandDuringTheStep) {
    ToppingMachine& topping = Topping();
    Start();
    GiveClerk(100);
    topping.Work();
    Frames(10);
    // The input is taken away after the step has begun. The step still runs out and frees the
    // clerk, but it has nothing to turn into a 300.
    clerk_->RemoveItem(100);
    Frames(FramesIn(2.0));
    EXPECT_TRUE(topping.isWorkDone());
    EXPECT_EQ(HandItem(kLeft), 0);
    EXPECT_EQ(HandItem(kRight), 0);
}

TEST_F(HandMachineTest, KebabSmokeShowsFromTheWorkCallAndTheToppingNeedsItsInput) {
    KebabMachine& kebab = Kebab();
    engine::GameObject& smoke = kebab.gameObject().CreateChild("Smoke", false);
    kebab.smoke = engine::Ref<engine::GameObject>(smoke);
    ToppingMachine& topping = Topping();
    Start();
    GiveClerk(101);
    // The kebab machine refuses because no hand is free, the topping machine because it wants a
    // 100.
    GiveClerk(101);  // both hands full, neither the topping's input
    EXPECT_FALSE(kebab.CanCharacterHoldItem(0));
    EXPECT_FALSE(topping.CanCharacterHoldItem(0));
    kebab.Work();
    EXPECT_TRUE(smoke.activeSelf()) << "also for a failing step";
    // A failing step lasts 1 s instead of 2 and ends in Standby rather than Completed, with the
    // smoke off again.
    Frames(FramesIn(1.0));
    EXPECT_TRUE(kebab.isWorkDone());
    EXPECT_FALSE(smoke.activeSelf());
    EXPECT_EQ(kebab.state, MachineStates::Standby);
}

TEST_F(HandMachineTest, BodyWearsTheLevelsSkinPausesWithPlayAndShowsTheStep) {
    // Set before the machine is built and started, so that the body is dressed for level 2 and the
    // skin name is "2".
    SetLevel(kKebabId, 2);
    KebabMachine& kebab = Kebab();
    engine::GameObject& body = kebab.gameObject().child(1).CreateChild("Body");
    engine::Animator& animator = body.AddComponent<engine::Animator>();
    kebab.animationController =
        engine::Ref<MecanimAnimationController>(body.AddComponent<MecanimAnimationController>());
    Start();
    // The test adds no SkeletonAnimation itself; it must exist by the time the machine has
    // started. The assert guards the dereference that follows.
    auto* skeleton = body.GetComponent<engine::SkeletonAnimation>();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->skin(), "2");
    Publish(VekMessageType::OnGamePause);
    EXPECT_FALSE(animator.enabled());
    Publish(VekMessageType::OnGamePlay);
    EXPECT_TRUE(animator.enabled());
    kebab.Work();
    EXPECT_EQ(animator.currentState(), "Work");
    Frames(FramesIn(2.0));
    EXPECT_EQ(animator.currentState(), "Completed");
}

TEST_F(HandMachineTest, DeactivatedMidStepTheMachineReleasesTheClerk) {
    KebabMachine& kebab = Kebab();
    Start();
    kebab.Work();
    Frames(10);
    kebab.gameObject().SetActive(false);
    // Checked without stepping a frame: switching the object off must release the clerk at once,
    // because the step that would have done so has stopped.
    EXPECT_TRUE(kebab.isWorkDone());
    EXPECT_FALSE(kebab.stepRunning());
    Frames(FramesIn(2.0));
    EXPECT_EQ(HandItem(kLeft), 0) << "the stopped step hands nothing out";
}

TEST_F(HandMachineTest, LockedMachineIgnoresTheLevelAndTaps) {
    // Replaces the fixture's entry, so it has to come before the cheese machine is created.
    Machine(kCheeseId, 3, {2});
    CheeseMachine& cheese = Cheese();
    Start();
    EXPECT_FALSE(cheese.isMachineUnlocked);
    EXPECT_FALSE(cheese.isPlaying);
    // The clerk holds a valid input, so a missing item can't be the reason he stays at home.
    GiveClerk(100);
    Tap(cheese);
    Frames(kFps);
    EXPECT_EQ(ClerkPosition(), StationTest::kClerkHome);
    EXPECT_EQ(cheese.state, MachineStates::Standby);
}

}  // namespace

}  // namespace velmora::testing
