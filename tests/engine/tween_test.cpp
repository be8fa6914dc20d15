/*
 * Pins down the easing curves as pure functions, then drives tweens through simulated time on a
 * test scene. The tween tests create tweens, advance the clock with Seconds and read the target's
 * value back, so their expected numbers follow from delay, duration and curve. They also cover
 * frozen time, a destroyed target and an explicit kill.
 */
#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"

namespace velmora::testing {
namespace {

using engine::Ease;

TEST(EaseTest, CurvesKeepTheirShape) {
    struct Case {
        Ease ease;
        float atQuarter;
        float atHalf;
    };
    // Values at a quarter and at half of the run. InQuad gives 0.25 * 0.25 = 0.0625, and OutQuad
    // mirrors it as 1 - 0.75 * 0.75 = 0.4375. The Back curves leave the 0 to 1 range on purpose,
    // so results must not be clamped.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f},         {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},     {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::InBack, -0.0641f, -0.0877f},  {Ease::OutBack, 0.8174f, 1.0877f},
        {Ease::OutStrong, 0.7627f, 0.9688f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 0), 0) << static_cast<int>(c.ease);
        EXPECT_NEAR(engine::Evaluate(c.ease, 1), 1, 1e-6f) << static_cast<int>(c.ease);
        EXPECT_NEAR(engine::Evaluate(c.ease, 0.25f), c.atQuarter, 1e-3f)
            << static_cast<int>(c.ease);
        EXPECT_NEAR(engine::Evaluate(c.ease, 0.5f), c.atHalf, 1e-3f) << static_cast<int>(c.ease);
    }
}

class TweenTest : public EngineTest {
protected:
    engine::Tweens& tweens() { return eng().system<engine::Tweens>(); }
};

TEST_F(TweenTest, MovesOverItsDurationAfterItsDelay) {
    engine::GameObject& object = scene().CreateRoot("Mover");
    bool done = false;
    tweens().MoveTo(object, {100, 0, 0}, 0.5).SetDelay(0.5).SetEase(Ease::Linear).OnComplete([&] {
        done = true;
    });
    Seconds(0.5);
    EXPECT_FLOAT_EQ(object.transform().localPosition().x, 0);
    // Now at 0.75 s: the delay used 0.5 s, so the tween is 0.25 s into its 0.5 s run and linear
    // easing gives 50.
    Seconds(0.25);
    EXPECT_NEAR(object.transform().localPosition().x, 50, 2.5f);
    EXPECT_FALSE(done);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(object.transform().localPosition().x, 100);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, ChainedTweensStartWhereTheLastEnded) {
    engine::GameObject& object = scene().CreateRoot("Bouncer");
    tweens().ScaleTo(object, {2, 2, 2}, 0.2).SetEase(Ease::Linear);
    // Queued while the scale is still 1. The start value has to be read when the delay ends; read
    // here, it would be 1 and the tween would run from 1 to 1, failing the 1.5 check below.
    tweens().ScaleTo(object, {1, 1, 1}, 0.2).SetDelay(0.2).SetEase(Ease::Linear);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 2);
    Seconds(0.1);
    EXPECT_NEAR(object.transform().localScale().x, 1.5f, 0.05f);
    Seconds(0.1);
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 1);
}

TEST_F(TweenTest, UnscaledRunsWhileTimeIsFrozenAndScaledWaits) {
    engine::GameObject& a = scene().CreateRoot("Unscaled");
    engine::GameObject& b = scene().CreateRoot("Scaled");
    auto& image = a.AddComponent<engine::Image>();
    tweens().FadeTo(image, 0, 0.5).SetUnscaled();
    tweens().MoveTo(b, {10, 0, 0}, 0.5);
    eng().time().SetTimeScale(0);
    // Longer than the 0.5 s durations, so the fade finishes while the scaled move has not advanced
    // at all.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(image.color.a, 0);
    EXPECT_FLOAT_EQ(b.transform().localPosition().x, 0);
    eng().time().SetTimeScale(1);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(b.transform().localPosition().x, 10);
}

TEST_F(TweenTest, DiesWithItsTargetWithoutCallingBack) {
    engine::GameObject& object = scene().CreateRoot("Doomed");
    bool done = false;
    tweens().MoveTo(object, {100, 0, 0}, 0.5).OnComplete([&] { done = true; });
    // Holding the pointer keeps the tween readable after the system has dropped it from its active
    // count.
    const engine::TweenPtr tween = tweens().Last();
    Seconds(0.1);
    eng().Destroy(&object);
    Seconds(1);
    EXPECT_FALSE(done);
    EXPECT_TRUE(tween->isKilled());
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, KillStopsWhereItIs) {
    engine::GameObject& object = scene().CreateRoot("Stopped");
    float value = 0;
    tweens().Number(object, 0, 10, 1, [&](float v) { value = v; }).SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_EQ(tweens().KillTweensOf(object), 1);
    // Half of a one-second run from 0 to 10 gives about 5; a further second must not change it.
    const float stopped = value;
    Seconds(1);
    EXPECT_FLOAT_EQ(value, stopped);
    EXPECT_NEAR(stopped, 5, 0.2f);
}

}  // namespace
}  // namespace velmora::testing
