/*
 * Checks the one-second lock that ButtonEffect puts on a button after a click. Taps go through the
 * input router at the button's screen centre, and a listener registered when the button is built
 * counts the clicks that get through. The lock has to hold within the same frame, end by itself
 * after a second, and leave a button off if a click listener switched it off.
 */
#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "core/widgets/button_effect.hpp"
#include "engine/input/input_router.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace velmora::testing {
namespace {

class ButtonEffectLockTest : public EngineTest {
protected:
    engine::Button& MakeButton() {
        engine::GameObject& root = scene().CreateRoot("Canvas");
        root.AddComponent<engine::Canvas>();
        root.AddComponent<engine::RectTransform>();
        // The child is created inactive so that a test can add the effect before the button goes
        // live.
        engine::GameObject& object = root.CreateChild("Buy", false);
        object.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {200, 80});
        object.AddComponent<engine::Image>();
        auto& button = object.AddComponent<engine::Button>();
        button.onClick.AddListener([this] { ++clicks_; }).Release();
        return button;
    }
    engine::TapOutcome TapCentre(engine::Button& button) {
        const engine::Vec2 c =
            button.gameObject().GetComponent<engine::RectTransform>()->ScreenRect().center();
        return eng().system<engine::InputRouter>().TapAt(c.x, c.y);
    }
    int clicks_ = 0;
};

TEST_F(ButtonEffectLockTest, TwoTapsInOneFrameClickOnce) {
    engine::Button& button = MakeButton();
    button.gameObject().AddComponent<ButtonEffect>();
    button.gameObject().SetActive(true);
    Frames(1);
    TapCentre(button);
    TapCentre(button);  // the same frame, as the window delivers queued clicks
    EXPECT_EQ(clicks_, 1);
    EXPECT_FALSE(button.interactable()) << "locked from the click on";
    // 0.9 s and then another 0.2 s bracket the lock's end: still closed before one second, open
    // again at 1.1 s.
    Seconds(0.9);
    TapCentre(button);
    EXPECT_EQ(clicks_, 1) << "still locked within the second";
    Seconds(0.2);
    EXPECT_TRUE(button.interactable());
    TapCentre(button);
    EXPECT_EQ(clicks_, 2);
}

TEST_F(ButtonEffectLockTest, AOneTimeListenerAddedAfterTheEffectKeepsTheButtonOff) {
    engine::Button& button = MakeButton();
    button.gameObject().AddComponent<ButtonEffect>();
    button.gameObject().SetActive(true);
    // This listener runs on a button that the effect may already have locked, so its call changes
    // nothing visible. The effect must still recognise it as a separate request and not switch the
    // button back on when its own lock ends.
    button.onClick.AddListener([&button] { button.SetInteractable(false); }).Release();
    Frames(1);
    TapCentre(button);
    Seconds(1.5);
    EXPECT_FALSE(button.interactable()) << "the click switched it off for good";
    TapCentre(button);
    EXPECT_EQ(clicks_, 1);
}

}  // namespace
}  // namespace velmora::testing
