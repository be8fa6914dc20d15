/*
 * Exercises the path from layout to input: canvas scaling and anchored rectangles decide where
 * elements are, and the input router uses that to send a tap to the UI, to a world target or to
 * nothing. The fixture builds canvases, click-counting buttons and world targets, and the tests
 * tell from the counters who received a tap. Later tests cover drags that scroll and the recording
 * and frame-exact replay of taps.
 */
#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "engine/input/input_router.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/draw_order.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/tap_target.hpp"

namespace velmora::testing {
namespace {

using engine::Vec2;

class UiInputTest : public EngineTest {
protected:
    engine::GameObject& MakeCanvas(const char* name, int sortOrder = 0) {
        engine::GameObject& root = scene().CreateRoot(name);
        root.AddComponent<engine::Canvas>().sortOrder = sortOrder;
        root.AddComponent<engine::RectTransform>();
        return root;
    }
    // A button of `size` centred at `centre` (canvas units) counting its clicks.
    engine::Button& MakeButton(engine::GameObject& parent, const char* name, Vec2 centre, Vec2 size,
                               int& clicks) {
        // The listener keeps a reference to clicks, so the caller's counter must outlive any tap
        // on the button.
        engine::GameObject& object = parent.CreateChild(name);
        object.AddComponent<engine::RectTransform>().Place({0, 0}, size, {0, 0});
        auto& rect = *object.GetComponent<engine::RectTransform>();
        // Place has put the pivot at the anchor corner. It moves to the middle here so that
        // anchoredPosition means the button's centre.
        rect.pivot = {0.5f, 0.5f};
        rect.anchoredPosition = centre;
        object.AddComponent<engine::Image>();
        auto& button = object.AddComponent<engine::Button>();
        button.onClick.AddListener([&clicks] { ++clicks; }).Release();
        return button;
    }
    engine::TapTarget& MakeWorldTarget(const char* name, engine::Vec3 at, int& selects) {
        engine::GameObject& object = scene().CreateRoot(name);
        object.transform().SetLocalPosition(at);
        auto& tap = object.AddComponent<engine::TapTarget>();
        // The target reaches 100 units from its position on both sides of each axis, more than the
        // 100-unit-high buttons it is paired with below.
        tap.hitSize = {200, 200};
        tap.onSelect.AddListener([&selects] { ++selects; }).Release();
        return tap;
    }
    engine::InputRouter& input() { return eng().system<engine::InputRouter>(); }
};

TEST(CanvasScalerTest, MatchBlendsWidthAndHeightRatios) {
    struct Case {
        Vec2 screen;
        float match;
        float expected;
    };
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1.0f},
        {{2560, 1440}, 0.0f, 2.0f},
        {{2560, 1440}, 1.0f, 2.0f},
        {{1024, 768}, 0.0f, 0.8f},
        {{1024, 768}, 1.0f, 1.0667f},
        {{1024, 768}, 0.5f, 0.9238f},  // geometric blend of 0.8 and 1.0667
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(engine::CanvasScaler::ScaleFactor(c.screen, {1280, 720}, c.match), c.expected,
                    1e-3f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST_F(UiInputTest, RectFollowsAnchorsPivotAndScale) {
    eng().system<engine::Screen>().SetSize(2560, 1440);  // scale factor 2
    engine::GameObject& canvas = MakeCanvas("Canvas");
    engine::GameObject& panel = canvas.CreateChild("Panel");
    auto& rect = panel.AddComponent<engine::RectTransform>();
    rect.Stretch(40, 20, 40, 20);
    // The canvas is 1280x720 units at scale 2. Insets of 40 and 20 become 80 and 40 pixels,
    // leaving (1280 - 80) * 2 = 2400 by (720 - 40) * 2 = 1360.
    EXPECT_EQ(rect.ScreenRect(), (engine::Rect{80, 40, 2400, 1360}));
    engine::GameObject& badge = panel.CreateChild("Badge");
    auto& badgeRect = badge.AddComponent<engine::RectTransform>();
    badgeRect.Place({1, 0}, {100, 50}, {-10, 10});  // top-right corner, pivot there too
    // The panel's right edge is at 80 + 2400 = 2480. An offset of 10 units takes off 20 pixels and
    // the badge is 200 wide, so x is 2260; y is 40 + 20 = 60.
    EXPECT_EQ(badgeRect.ScreenRect(), (engine::Rect{2260, 60, 200, 100}));
    // Scaling the panel about its centre shrinks the badge with it.
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    const engine::Rect scaled = badgeRect.ScreenRect();
    // The panel's centre is x = 80 + 2400 / 2 = 1280. The badge's left edge was 980 pixels from it
    // and is now 490, at 1770.
    EXPECT_NEAR(scaled.x, 1280 + (2260 - 1280) * 0.5f, 0.01f);
    EXPECT_NEAR(scaled.width, 100, 0.01f);
}

// The draw-order walk reports a rectangle per item, and the element can also compute its own; the
// two must agree. Uneven anchors, pivots and scales keep mistakes from cancelling out.
TEST_F(UiInputTest, DrawOrderRectanglesMatchTheElementsOwn) {
    eng().system<engine::Screen>().SetSize(1600, 1200);
    engine::GameObject& canvas = MakeCanvas("Canvas");
    canvas.GetComponent<engine::Canvas>()->matchWidthOrHeight = 0.3f;
    engine::GameObject& panel = canvas.CreateChild("Panel");
    auto& panelRect = panel.AddComponent<engine::RectTransform>();
    panelRect.anchorMin = {0.1f, 0.2f};
    panelRect.anchorMax = {0.7f, 0.9f};
    panelRect.pivot = {0.25f, 0.75f};
    panelRect.sizeDelta = {-30, 12};
    panelRect.anchoredPosition = {14, -9};
    panel.transform().SetLocalScale({0.8f, 1.3f, 1});
    panel.AddComponent<engine::Image>();
    engine::GameObject& holder = panel.CreateChild("Holder");  // no rectangle of its own
    engine::GameObject& icon = holder.CreateChild("Icon");
    icon.AddComponent<engine::RectTransform>().Place({0.3f, 0.6f}, {40, 20}, {5, 5});
    icon.transform().SetLocalScale({1.5f, 0.5f, 1});
    icon.AddComponent<engine::Image>();
    engine::GameObject& badge = panel.CreateChild("Badge");
    badge.AddComponent<engine::RectTransform>().Place({1, 1}, {60, 30}, {-4, -4});
    badge.AddComponent<engine::Image>();
    Frames(1);
    const auto items = engine::UiDrawOrder(eng());
    // Panel, Icon and Badge carry images. The canvas and Holder have no graphic and add no item,
    // though Icon's rectangle must still be worked out through Holder.
    ASSERT_EQ(items.size(), 3u);
    for (const auto& item : items) {
        const engine::Rect own = item.graphic->rectTransform().ScreenRect();
        EXPECT_NEAR(item.screenRect.x, own.x, 1e-3f) << item.graphic->gameObject().name();
        EXPECT_NEAR(item.screenRect.y, own.y, 1e-3f) << item.graphic->gameObject().name();
        EXPECT_NEAR(item.screenRect.width, own.width, 1e-3f) << item.graphic->gameObject().name();
        EXPECT_NEAR(item.screenRect.height, own.height, 1e-3f) << item.graphic->gameObject().name();
    }
}

TEST_F(UiInputTest, UiAboveWorldAndWorldBelowAnOpening) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    int clicks = 0, selects = 0;
    MakeButton(canvas, "Button", {640, 360}, {200, 100}, clicks);
    MakeWorldTarget("Station", {640, 360, 0}, selects);
    Frames(1);
    EXPECT_EQ(input().TapAt(640, 360), engine::TapOutcome::Ui);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(selects, 0);
    // Inside the station, outside the button.
    EXPECT_EQ(input().TapAt(640, 440), engine::TapOutcome::World);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(input().TapAt(100, 100), engine::TapOutcome::Nothing);
    EXPECT_EQ(clicks + selects, 2);
}

TEST_F(UiInputTest, CanvasGroupLetsTapsThroughAndLocksButtons) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    int clicks = 0, selects = 0;
    engine::Button& button = MakeButton(canvas, "Button", {640, 360}, {200, 100}, clicks);
    MakeWorldTarget("Station", {640, 360, 0}, selects);
    auto& group = canvas.AddComponent<engine::CanvasGroup>();
    // Without raycast blocking the button is passed over entirely, so the tap reaches the station
    // behind it.
    group.blocksRaycasts = false;
    input().TapAt(640, 360);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(selects, 1);
    group.blocksRaycasts = true;
    // Locking is a separate switch: the button still takes the hit, which stops the tap, but its
    // listener does not run.
    group.interactable = false;
    input().TapAt(640, 360);
    EXPECT_FALSE(button.IsInteractableNow());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(selects, 1) << "a locked button still covers the world";
}

TEST_F(UiInputTest, TopmostHitWins) {
    int low = 0, high = 0, laterSibling = 0, nearSelects = 0, farSelects = 0;
    // Front is created first, so its win over Back has to come from the higher sortOrder and not
    // from creation order.
    engine::GameObject& front = MakeCanvas("Front", 10);
    engine::GameObject& back = MakeCanvas("Back", 0);
    MakeButton(front, "High", {640, 360}, {100, 100}, high);
    MakeButton(back, "Low", {640, 360}, {100, 100}, low);
    // Sibling shares its counter with Low, so a single zero check proves that both covered buttons
    // stayed unpressed. Between equal siblings the one created later lies on top.
    MakeButton(back, "Sibling", {300, 300}, {100, 100}, low);
    MakeButton(back, "Later", {300, 300}, {100, 100}, laterSibling);
    input().TapAt(640, 360);
    input().TapAt(300, 300);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(laterSibling, 1);
    EXPECT_EQ(low, 0);
    MakeWorldTarget("Far", {1000, 600, 5}, farSelects);
    // A smaller z is nearer to the viewer, so -1 beats 5 at the same x and y.
    MakeWorldTarget("Near", {1000, 600, -1}, nearSelects);
    input().TapAt(1000, 600);
    EXPECT_EQ(nearSelects, 1);
    EXPECT_EQ(farSelects, 0);
}

TEST_F(UiInputTest, DragScrollsInsteadOfClicking) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    engine::GameObject& view = canvas.CreateChild("View");
    view.AddComponent<engine::RectTransform>().Place({0, 0}, {400, 300}, {100, 100});
    view.AddComponent<engine::Image>();
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    engine::GameObject& content = view.CreateChild("Content");
    auto& contentRect = content.AddComponent<engine::RectTransform>();
    // The content is 900 high in a view of 300, which leaves 600 units to scroll.
    contentRect.Place({0, 0}, {400, 900}, {0, 0});
    scroll.content = engine::Ref<engine::RectTransform>(contentRect);
    int clicks = 0;
    MakeButton(content, "Item", {200, 50}, {300, 80}, clicks);
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0);
    // The press lands on the item's centre: view origin (100, 100) plus (200, 50). Without the
    // drag rule this press and release could count as a click.
    input().Press({300, 150});
    input().Move({300, 120});
    input().Move({300, 90});
    input().Release({300, 90});
    EXPECT_EQ(clicks, 0);
    // The pointer went up by 60, from y 150 to 90, so 60 of the 600 scrollable units have passed.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 60.0f / 600.0f, 1e-4f);
    scroll.SetNormalizedPosition({0, 2});
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1) << "no overscroll";
    // At the end of the range the content's bottom meets the view's bottom, 100 + 300 = 400.
    EXPECT_FLOAT_EQ(contentRect.CanvasRect().yMax(), 400);
}

TEST_F(UiInputTest, RecordedTapsReplayAtTheSameFrames) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    MakeButton(canvas, "Button", {640, 360}, {200, 100}, clicks);
    input().StartRecording();
    // These ticks before the first tap are part of the recording, because replay counts from the
    // recording's start and not from the first tap.
    Frames(3);
    input().TapAt(640, 360);
    Frames(2);
    input().TapNamed("Button");
    input().TapNamed("Missing");
    input().StopRecording();
    const auto recorded = input().recorded();
    // The tap on the missing name is recorded too, even though it pressed nothing.
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[1].frame - recorded[0].frame, 2);
    EXPECT_EQ(clicks, 2);
    // Clicks already stand at 2 from the live taps, so the rise to 3 and then 4 comes from the
    // replay alone.
    input().Replay(recorded, input().recordingStart());
    Frames(3);
    EXPECT_EQ(clicks, 2) << "the first tap keeps its lead-in of three ticks";
    Frames(1);
    EXPECT_EQ(clicks, 3);
    Frames(1);
    EXPECT_EQ(clicks, 3) << "the second tap waits for its frame";
    Frames(1);
    EXPECT_EQ(clicks, 4);
    // The replay ends once the last recorded tap has been played, in the same tick as the second
    // click.
    EXPECT_FALSE(input().isReplaying());
}

}  // namespace
}  // namespace velmora::testing
