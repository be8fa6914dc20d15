/*
 * Raises the platform's back event in a scene that holds one BackButton and checks which open
 * screen answers it. The fixture places the button before a test body runs, and PressBack sends
 * the event through ApplicationEvents instead of calling the button. Closing takes time, so the
 * tests step the clock before they look for the closed object.
 */
#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "core/back_button.hpp"
#include "core/widgets/confirm_panel_controller.hpp"
#include "core/widgets/simple_panel.hpp"
#include "engine/app/application_events.hpp"

namespace velmora::testing {
namespace {

class BackButtonTest : public EngineTest {
protected:
    void SetUp() override { scene().CreateRoot("Back").AddComponent<BackButton>(); }
    void PressBack() {
        eng().system<engine::ApplicationEvents>().Raise(engine::ApplicationEvent::BackPressed);
    }
};

TEST_F(BackButtonTest, ClosesTheTopmostPanelOnly) {
    engine::GameObject& lower = scene().CreateRoot("Lower");
    lower.AddComponent<SimplePanel>();
    engine::GameObject& upper = scene().CreateRoot("Upper");
    upper.AddComponent<SimplePanel>();
    engine::Ref<engine::GameObject> lowerRef(lower), upperRef(upper);
    Seconds(1.1);  // past the panels' guard against closing right after opening
    PressBack();
    // A closed panel goes away within 0.3 s, not at once. The Ref then reads false because its
    // object has been destroyed.
    Seconds(0.3);
    EXPECT_FALSE(upperRef);
    EXPECT_TRUE(lowerRef);
    PressBack();
    Seconds(0.3);
    EXPECT_FALSE(lowerRef);
}

TEST_F(BackButtonTest, CancelsAConfirmationOnceAndIgnoresAnEmptyScreen) {
    int cancelled = 0;
    int confirmed = 0;
    auto& confirm = scene().CreateRoot("Confirm").AddComponent<ConfirmPanelController>();
    confirm.onCancel = [&] { ++cancelled; };
    confirm.onConfirm = [&] { ++confirmed; };
    Frames(1);
    PressBack();
    PressBack();  // already answered: nothing else is open
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(confirmed, 0);
    Seconds(0.3);
    EXPECT_FALSE(scene().Find("Confirm"));
    BackButton* back = scene().Find("Back")->GetComponent<BackButton>();
    // With nothing open, HandleBack returns false to say the press was not used.
    EXPECT_FALSE(back->HandleBack());
}

}  // namespace
}  // namespace velmora::testing
