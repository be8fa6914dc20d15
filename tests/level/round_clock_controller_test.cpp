/*
 * Drives a round clock with several alternative faces and checks which face is active, how full it
 * is drawn and when it disappears. A fill comes either with a cooking flag, which lets the clock
 * choose the face, or with a face number. The fixture builds the clock with one child per face;
 * the tests then set fills, hide the clock and step frames to see the delayed effect.
 */
#include "level/round_clock_controller.hpp"

#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/sprite_renderer.hpp"

namespace velmora::testing {
namespace {

class RoundClockControllerTest : public EngineTest {
protected:
    RoundClockControllerTest() {
        engine::GameObject& object = scene().CreateRoot("Clock");
        clock_ = &object.AddComponent<RoundClockController>();
        for (int face = 0; face < RoundClockController::kFaces; ++face) {
            engine::GameObject& faceObject = object.CreateChild("Face", false);
            faceObject.AddComponent<engine::Image>();
            clock_->clocks[static_cast<std::size_t>(face)] =
                engine::Ref<engine::GameObject>(faceObject);
        }
    }
    bool Shown(int face) const {
        return clock_->clocks[static_cast<std::size_t>(face)]->activeSelf();
    }

    RoundClockController* clock_ = nullptr;
};

struct CookingCase {
    float fill;
    bool isCooking;
    int face;
};

class RoundClockCookingTest : public RoundClockControllerTest,
                              public ::testing::WithParamInterface<CookingCase> {};

// The bool argument selects the overload that chooses the face itself; an int would name the face.
TEST_P(RoundClockCookingTest, CookingStylePicksTheFaceByTheFill) {
    clock_->SetFillAmount(GetParam().fill, GetParam().isCooking);
    const int face = GetParam().face;
    EXPECT_EQ(clock_->currentActiveClock(), face);
    for (int other = 0; other < RoundClockController::kFaces; ++other) {
        EXPECT_EQ(Shown(other), other == face);
    }
    EXPECT_FLOAT_EQ(
        clock_->clocks[static_cast<std::size_t>(face)]->GetComponent<engine::Image>()->fillAmount(),
        GetParam().fill);
}

// A cooking clock uses face 0 even at 0.9. Otherwise 0.75 still gives face 1 and 0.76 gives face
// 2, so the change lies between those two fills.
INSTANTIATE_TEST_SUITE_P(Fills, RoundClockCookingTest,
                         ::testing::Values(CookingCase{0.9f, true, 0}, CookingCase{0.75f, false, 1},
                                           CookingCase{0.76f, false, 2}));

TEST_F(RoundClockControllerTest, AWorldFaceShowsItsFillThroughItsSprite) {
    std::array<engine::SpriteRenderer*, RoundClockController::kFaces> pictures{};
    for (int face = 0; face < RoundClockController::kFaces; ++face) {
        pictures[static_cast<std::size_t>(face)] =
            &clock_->clocks[static_cast<std::size_t>(face)]->AddComponent<engine::SpriteRenderer>();
    }
    clock_->SetFillAmount(0.4f, 1);
    EXPECT_FLOAT_EQ(pictures[1]->fillAmount, 0.4f);
    EXPECT_GT(pictures[1]->fillBackAlpha, 0);     // the rest of the dial shows faintly
    EXPECT_FLOAT_EQ(pictures[0]->fillAmount, 1);  // faces not shown keep theirs
    EXPECT_FLOAT_EQ(pictures[2]->fillAmount, 1);
    clock_->SetFillAmount(1.5f, 2);  // beyond the end: a whole face
    EXPECT_FLOAT_EQ(pictures[2]->fillAmount, 1);
    EXPECT_FLOAT_EQ(pictures[1]->fillAmount, 0.4f);
}

TEST_F(RoundClockControllerTest, HidingTakesAQuarterSecondOfRealTime) {
    clock_->SetFillAmount(0.3f, 1);
    eng().time().SetTimeScale(0);  // play stopped: the clock still goes
    clock_->HideClock();
    EXPECT_FALSE(clock_->IsActive());
    // A quarter second is 15 frames at 60 a second, so the checks after 14 and 16 frames bracket
    // the moment the face goes. IsActive turns false at once, while the face stays up until then.
    Frames(14);
    EXPECT_TRUE(Shown(1));
    Frames(2);
    EXPECT_FALSE(Shown(1));
    EXPECT_EQ(clock_->currentActiveClock(), RoundClockController::kHidden);
}

TEST_F(RoundClockControllerTest, ShowingAgainBeforeTheHideKeepsTheFace) {
    clock_->SetFillAmount(0.3f, 0);
    clock_->HideClock();
    Frames(5);
    clock_->SetFillAmount(0.4f, 0);
    // 5 + 30 frames is well past the 15 the hide would take, so the face is still up only because
    // the new fill cancelled it.
    Frames(30);
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(clock_->IsActive());
}

}  // namespace
}  // namespace velmora::testing
