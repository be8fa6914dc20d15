/*
 * Boots the game, waits for the splash screen's play button, and taps it in the first frame in
 * which it reports itself interactable, after which the Hotel_1_1 scene has to settle. Until then
 * the button's graphic must carry the disabled tint in each frame, so look and behaviour have to
 * switch together.
 */
#include <gtest/gtest.h>

#include "core/booted_game.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"

namespace velmora::testing {
namespace {

class SplashPlayTest : public BootedGameTest {
protected:
    engine::Button* PlayButton() {
        // An inactive button counts as absent, so waiting for a non-null result also waits until
        // it is shown.
        engine::GameObject* o = eng().scenes().Find("SplashCanvas/PlayButton");
        return o && o->activeInHierarchy() ? o->GetComponent<engine::Button>() : nullptr;
    }
};

TEST_F(SplashPlayTest, TheFirstTapThatLooksPossibleIsNeverLost) {
    Boot();
    StepUntil([&] { return PlayButton() != nullptr; });
    engine::Button* play = PlayButton();
    auto* look = play->gameObject().GetComponent<engine::Graphic>();
    ASSERT_NE(look, nullptr);
    // Until it takes taps it looks disabled; the first frame it looks ready, the player taps.
    for (int frame = 0; !play->IsInteractableNow(); ++frame) {
        ASSERT_LT(frame, 600) << "the play button never became ready";
        EXPECT_EQ(look->stateTint, play->disabledTint) << "looks ready in frame " << frame;
        Frames(1);
    }
    EXPECT_EQ(look->stateTint, play->normalTint);
    // No frame runs between the readiness check and this tap.
    ASSERT_EQ(Tap("PlayButton"), engine::TapOutcome::Ui);
    StepUntil([&] { return SceneSettled("Hotel_1_1"); }, 600);
}

}  // namespace
}  // namespace velmora::testing
