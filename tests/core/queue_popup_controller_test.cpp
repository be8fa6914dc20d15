/*
 * Boots the game to its splash and checks how pop-ups carrying a QueuePopup take turns on the
 * screen. A test creates them in the active scene and steps frames until the controller shows the
 * one at the head. It then closes or destroys pop-ups and looks at the head's name, the queue's
 * count and what is visible. The tests also cover drawing and tap order against the scene below,
 * and replacing the head at different points of the polling cycle.
 */
#include <gtest/gtest.h>

#include "core/booted_game.hpp"
#include "core/queue_popup.hpp"
#include "core/queue_popup_controller.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/draw_order.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_layout.hpp"

namespace velmora::testing {
namespace {

// A dialog as the game's screens make them: a dimming panel over the whole screen with an OK
// button, built from a layout, and no canvas of its own.
constexpr const char* kDialogLayout = R"({"roots": [{
  "name": "Dialog", "rect": {"stretch": [0, 0, 0, 0]},
  "image": {"color": [0, 0, 0, 0.6]},
  "children": [{"name": "Ok", "button": true, "rect": {"anchor": [0.5, 0.72], "size": [400, 160]},
                "image": {"sprite": "button_blue", "color": [1, 1, 1, 1]}}]
}]})";

class QueuePopupControllerTest : public BootedGameTest {
protected:
    void SetUp() override { BootToSplash(); }
    QueuePopupController& queue() { return *QueuePopupController::Instance(eng()); }
    // The component is added before SetActive(true), so the object is complete when it is
    // activated.
    engine::Ref<engine::GameObject> MakePopup(const char* name) {
        engine::GameObject& popup = eng().scenes().activeScene()->CreateRoot(name, false);
        popup.AddComponent<QueuePopup>();
        popup.SetActive(true);
        return engine::Ref<engine::GameObject>(popup);
    }
    // Tests the reference first, so a destroyed pop-up counts as not shown instead of being
    // dereferenced.
    static bool Shown(const engine::Ref<engine::GameObject>& popup) {
        return popup && popup->activeInHierarchy();
    }
    // Looks for a graphic that sits on this very object: a drawn child does not make its parent
    // count, so the dialog and its button are checked separately.
    bool Drawn(const engine::GameObject& object) {
        for (const auto& item : engine::UiDrawOrder(eng())) {
            if (&item.graphic->gameObject() == &object) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(QueuePopupControllerTest, APopupWithoutACanvasIsDrawnAndTakesTapsAboveTheScene) {
    engine::GameObject& dialog = eng().scenes().activeScene()->CreateRoot("Dialog", false);
    engine::UiLayout::BuildInto(dialog, kDialogLayout);
    dialog.AddComponent<QueuePopup>();
    int oks = 0;
    engine::GameObject* ok = dialog.FindChild("Ok");
    ASSERT_NE(ok, nullptr);
    // The listener refers to the local counter, so no tap may reach this button after the test
    // body ends.
    ok->GetComponent<engine::Button>()->onClick.AddListener([&oks] { ++oks; }).Release();
    dialog.SetActive(true);
    engine::Ref<engine::GameObject> ref(dialog);
    StepUntil([&] { return Shown(ref); }, 120);
    EXPECT_TRUE(Drawn(dialog));
    EXPECT_TRUE(Drawn(*ok));

    // The splash's play button lies under the dialog's button.
    engine::GameObject* play = eng().scenes().Find("SplashCanvas/PlayButton");
    ASSERT_NE(play, nullptr);
    const engine::Vec2 point = play->GetComponent<engine::RectTransform>()->ScreenRect().center();
    // Without this overlap the tap below would say nothing about which of the two buttons lies on
    // top.
    ASSERT_TRUE(ok->GetComponent<engine::RectTransform>()->ContainsScreenPoint(point));
    // Ui only tells that some UI element took the tap; the counter shows that it was the dialog's
    // button.
    EXPECT_EQ(eng().system<engine::InputRouter>().TapAt(point.x, point.y), engine::TapOutcome::Ui);
    EXPECT_EQ(oks, 1);
    Frames(5);
    EXPECT_FALSE(SceneController::Instance(eng())->isChanging()) << "the tap reached the splash";
}

// Three pop-ups are queued and the middle one closes, so the count falls from 3 to 2: the shown
// head still counts, next to the waiting one.
TEST_F(QueuePopupControllerTest, AClosingPopupThatIsNotTheHeadLeavesOnlyItself) {
    auto head = MakePopup("Head");
    auto middle = MakePopup("Middle");
    auto last = MakePopup("Last");
    StepUntil([&] { return Shown(head); }, 120);
    middle->GetComponent<QueuePopup>()->FakeDestroy();
    // Long enough for the controller to show the last pop-up if the close had wrongly freed the
    // head's place.
    Seconds(1);
    EXPECT_EQ(queue().ActiveElement(), "Head");
    EXPECT_EQ(queue().queueCount(), 2u);
    EXPECT_TRUE(Shown(head));
    EXPECT_FALSE(Shown(last)) << "waits for the head, not for the pop-up that closed";
    eng().Destroy(head.get());
    StepUntil([&] { return Shown(last); }, 30);
    EXPECT_FALSE(Shown(middle));
}

TEST_F(QueuePopupControllerTest, APopupQueuedAsTheHeadIsDestroyedIsShownNext) {
    auto head = MakePopup("Head");
    StepUntil([&] { return Shown(head); }, 120);
    // Destroyed and replaced in one frame, across the queue's polling cycle.
    for (int offset = 0; offset < 10; ++offset) {
        // The old head goes only when the tick runs, so the new pop-up joins the queue while the
        // destroyed one is still in it.
        eng().Destroy(head.get());
        auto next = MakePopup("Next");
        StepUntil([&] { return Shown(next); }, 30);
        EXPECT_EQ(queue().ActiveElement(), "Next") << "offset " << offset;
        // Waits 0 to 9 further frames, so that the next replacement falls on another point of the
        // cycle.
        Frames(offset);
        head = next;
    }
}

}  // namespace
}  // namespace velmora::testing
