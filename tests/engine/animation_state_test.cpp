/*
 * Checks how two animation components keep time: one plays controller states whose lengths come
 * from the clip table, the other plays named skeleton animations and a queue behind them. Each
 * test moves engine time on with Seconds and reads the component between steps.
 */
#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "engine/anim/animation_clips.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/skeleton_animation.hpp"

namespace velmora::testing {
namespace {

using AnimationStateTest = EngineTest;

TEST_F(AnimationStateTest, ClipLengthsComeFromContent) {
    const auto length = eng().system<engine::AnimationClips>().Length("Panel", "Appear");
    ASSERT_TRUE(length.has_value());
    EXPECT_DOUBLE_EQ(*length, 0.25);
    EXPECT_FALSE(eng().system<engine::AnimationClips>().Length("Panel", "Dance").has_value());
}

TEST_F(AnimationStateTest, AnimatorPlaysAtItsSpeedAndHoldsWhenDisabled) {
    auto& animator = scene().CreateRoot("Panel").AddComponent<engine::Animator>();
    animator.controller = "Panel";
    animator.Play("Appear");
    // At half speed the 0.25 s clip takes 0.5 s: it is halfway after the first step and over after
    // 0.55 s in all.
    animator.speed = 0.5f;
    Seconds(0.25);
    EXPECT_FALSE(animator.isFinished());
    Seconds(0.3);
    EXPECT_TRUE(animator.isFinished());
    // Disabling freezes the state time, but parameters can still be set and read; one that was
    // never set reads as false.
    animator.SetEnabled(false);
    const double held = animator.stateTime();
    Seconds(1);
    EXPECT_DOUBLE_EQ(animator.stateTime(), held);
    animator.SetBool("isOpen", true);
    EXPECT_TRUE(animator.GetBool("isOpen"));
    EXPECT_FALSE(animator.GetBool("unset"));
}

TEST_F(AnimationStateTest, QueuedAnimationFollowsTheEndOfTheCurrentOne) {
    eng().system<engine::AnimationClips>().Set("Clerk", "Serve", 0.5);
    auto& skeleton = scene().CreateRoot("Clerk").AddComponent<engine::SkeletonAnimation>();
    skeleton.skeleton = "Clerk";
    skeleton.SetAnimation("Serve", false);
    // The delay counts from the end of the current clip: 0.5 + 0.25 = 0.75 s, so "Serve" is still
    // current at 0.6 s and "Idle" has taken over by 0.9 s.
    skeleton.AddAnimation("Idle", true, 0.25);
    skeleton.SetSkin("red");
    Seconds(0.6);
    EXPECT_EQ(skeleton.currentAnimation(), "Serve") << "the queued one waits its delay";
    Seconds(0.3);
    EXPECT_EQ(skeleton.currentAnimation(), "Idle");
    EXPECT_TRUE(skeleton.loop());
    EXPECT_TRUE(skeleton.queue().empty());
    EXPECT_EQ(skeleton.skin(), "red");
    skeleton.timeScale = 0;
    const double held = skeleton.trackTime();
    Seconds(0.5);
    EXPECT_DOUBLE_EQ(skeleton.trackTime(), held);
}

}  // namespace
}  // namespace velmora::testing
