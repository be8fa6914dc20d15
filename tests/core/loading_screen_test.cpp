/*
 * Checks the look of the loading screen while a real scene change from Splash to Menu is running.
 * The fixture starts the change and stops at the first frame where the loading canvas is active,
 * leaving its controller in loading_. The tests then measure the bar or step through the rest of
 * the change frame by frame.
 */
#include <gtest/gtest.h>

#include "core/booted_game.hpp"
#include "core/load_scene_controller.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace velmora::testing {
namespace {

class LoadingScreenTest : public BootedGameTest {
protected:
    void SetUp() override {
        BootToSplash();
        ASSERT_TRUE(SceneController::Instance(eng())->LoadScene("Menu"));
        // The condition also does the work of storing the controller. An absent or inactive canvas
        // resets it to null and the stepping goes on.
        StepUntil([&] {
            engine::GameObject* canvas = eng().scenes().Find("LoadingCanvas");
            loading_ = canvas && canvas->activeInHierarchy()
                           ? canvas->GetComponent<LoadSceneController>()
                           : nullptr;
            return loading_ != nullptr;
        });
    }
    engine::Rect ScreenRect(const char* path) {
        return eng().scenes().Find(path)->GetComponent<engine::RectTransform>()->ScreenRect();
    }
    LoadSceneController* loading_ = nullptr;
};

TEST_F(LoadingScreenTest, TheBarFillSitsInsideItsTrack) {
    Frames(1);
    const engine::Rect track = ScreenRect("LoadingCanvas/BarBack");
    const engine::Rect fill = ScreenRect("LoadingCanvas/BarMask/BarFill");
    EXPECT_NEAR(fill.center().y, track.center().y, 0.5f);
    // Together these bounds keep the fill within the track's height and right of its left edge.
    // The right edge is not checked.
    EXPECT_GE(fill.y, track.y);
    EXPECT_LE(fill.y + fill.height, track.y + track.height);
    EXPECT_GE(fill.x, track.x);
}

TEST_F(LoadingScreenTest, ItsTextShowsOnlyOverAnOpaqueScreen) {
    auto* text = eng().scenes().Find("LoadingCanvas/LoadingText")->GetComponent<engine::Text>();
    bool textSeen = false;
    // Fade in, hold, fade out: every frame until the loading scene goes.
    while (eng().scenes().GetScene("Loading") != nullptr) {
        // loading_ is a plain pointer into the loading scene, so it may be used only while the
        // loop condition has just found that scene.
        ASSERT_NE(loading_->background.get(), nullptr);
        const float backdrop = loading_->background->color.a;
        if (text->color.a > 0) {
            textSeen = true;
            EXPECT_FLOAT_EQ(backdrop, 1)
                << "text over the screen below at frame " << eng().time().frameCount();
        }
        for (const auto& image : loading_->images) {
            if (image->color.a > 0) {
                EXPECT_FLOAT_EQ(backdrop, 1);
            }
        }
        Frames(1);
    }
    // Without this the loop would also pass if the text stayed invisible throughout.
    EXPECT_TRUE(textSeen);
    StepUntil([&] { return SceneSettled("Menu"); }, 10);
}

}  // namespace
}  // namespace velmora::testing
