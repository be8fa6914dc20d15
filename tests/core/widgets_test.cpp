/*
 * Exercises the small reusable widgets: button effects and sounds, popups, panels, canvas scaling,
 * tweens, spinning objects, particle clipping and skeleton animation control. Tests build a few
 * objects, often below one shared canvas, send input through the router, and step simulated frames
 * or seconds before looking at the result. Time limits are mostly pinned from both sides, with one
 * check shortly before and one shortly after the moment. Destroyed objects are looked up by name
 * only after further frames have run.
 */
#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "core/audio_controller.hpp"
#include "core/widgets/button_click_audio.hpp"
#include "core/widgets/button_effect.hpp"
#include "core/widgets/canvas_dynamic_adjust.hpp"
#include "core/widgets/confirm_panel_controller.hpp"
#include "core/widgets/currency_bar_link.hpp"
#include "core/widgets/message_popup.hpp"
#include "core/widgets/move_object.hpp"
#include "core/widgets/particle_disable_outside_mask.hpp"
#include "core/widgets/simple_panel.hpp"
#include "core/widgets/spine_graphic_animation_controller.hpp"
#include "core/widgets/tap_to_destroy.hpp"
#include "core/widgets/tween_scale.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/silent_audio_backend.hpp"
#include "engine/input/input_router.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/tap_target.hpp"

namespace velmora::testing {
namespace {

class WidgetsTest : public EngineTest {
protected:
    // The canvas is created on first use and then reused, so all widgets of one test share a
    // parent.
    engine::GameObject& Canvas() {
        if (!canvas_) {
            engine::GameObject& root = scene().CreateRoot("Canvas");
            root.AddComponent<engine::Canvas>();
            root.AddComponent<engine::RectTransform>();
            canvas_ = engine::Ref<engine::GameObject>(root);
        }
        return *canvas_;
    }
    // The button comes back inactive: callers add further components and then activate it. The
    // counter is captured by reference, so it has to live as long as the button can be clicked.
    engine::Button& MakeButton(const char* name, int& clicks) {
        engine::GameObject& object = Canvas().CreateChild(name, false);
        object.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {200, 80});
        object.AddComponent<engine::Image>();
        auto& button = object.AddComponent<engine::Button>();
        button.onClick.AddListener([&clicks] { ++clicks; }).Release();
        return button;
    }
    engine::TapOutcome Tap(const std::string& name) {
        return eng().system<engine::InputRouter>().TapNamed(name);
    }
    bool Exists(const char* name) { return eng().scenes().Find(name) != nullptr; }

    engine::Ref<engine::GameObject> canvas_;
};

TEST_F(WidgetsTest, ButtonEffectTurnsADoubleTapIntoOneClick) {
    int clicks = 0;
    engine::Button& button = MakeButton("Buy", clicks);
    auto& effect = button.gameObject().AddComponent<ButtonEffect>();
    effect.shouldShrink = true;
    button.gameObject().SetActive(true);
    eng().time().SetTimeScale(0);  // the lock runs on real time
    Frames(1);
    eng().system<engine::InputRouter>().Press(
        button.gameObject().GetComponent<engine::RectTransform>()->ScreenRect().center());
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 0.9f) << "shrinks while held";
    // The release point lies on the centred button, so press and release together count as a
    // click, and the scale goes back at once without a frame in between.
    eng().system<engine::InputRouter>().Release({640, 360});
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1);
    EXPECT_EQ(clicks, 1);
    Seconds(0.5);
    Tap("Buy");
    EXPECT_EQ(clicks, 1) << "a second tap within 1 s is ignored";
    // 0.5 s after the click the tap is still ignored; at 0.5 + 0.6 = 1.1 s the lock is over.
    Seconds(0.6);
    Tap("Buy");
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetsTest, ButtonEffectGivesBackOnlyTheInteractivityItTook) {
    int claims = 0, opens = 0;
    engine::Button& claim = MakeButton("Claim", claims);
    // One reward only.
    claim.onClick.AddListener([&claim] { claim.SetInteractable(false); }).Release();
    claim.gameObject().AddComponent<ButtonEffect>();
    claim.gameObject().SetActive(true);
    engine::Button& open = MakeButton("Open", opens);
    // Both buttons are 80 high and placed at the centre; moving this one by 200 keeps either from
    // covering the other.
    open.gameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {0, 200};
    open.gameObject().AddComponent<ButtonEffect>();
    open.gameObject().SetActive(true);
    Frames(1);
    Tap("Claim");
    Tap("Open");
    Frames(1);
    EXPECT_FALSE(open.interactable()) << "locked against a double tap";
    Seconds(1.5);
    EXPECT_FALSE(claim.interactable()) << "the click switched it off for good";
    Tap("Claim");
    EXPECT_EQ(claims, 1);
    EXPECT_TRUE(open.interactable());
    // Hidden during its lock, a button comes back usable.
    Tap("Open");
    Frames(1);
    // No frame runs between hiding and showing, so the lock's timer cannot be what frees the
    // button. The switch of the active state itself has to give interactivity back.
    open.gameObject().SetActive(false);
    open.gameObject().SetActive(true);
    EXPECT_TRUE(open.interactable());
    EXPECT_EQ(opens, 2);
}

TEST_F(WidgetsTest, ButtonEffectLetsAListScrollThroughItsButtons) {
    engine::GameObject& list = Canvas().CreateChild("List");
    list.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {400, 300});
    auto& scroll = list.AddComponent<engine::ScrollRect>();
    engine::GameObject& content = list.CreateChild("Content");
    auto& contentRect = content.AddComponent<engine::RectTransform>();
    contentRect.anchorMin = contentRect.anchorMax = contentRect.pivot = {0.5f, 0};
    // The content is 1200 high in a list 300 high, which leaves 900 units to scroll.
    contentRect.sizeDelta = {400, 1200};
    scroll.viewport =
        engine::Ref<engine::RectTransform>(*list.GetComponent<engine::RectTransform>());
    scroll.content = engine::Ref<engine::RectTransform>(contentRect);
    int clicks = 0;
    engine::GameObject& item = content.CreateChild("Item", false);
    // An anchor height of 0.1 puts the item about 120 units above the bottom of the content,
    // inside the visible 300 when the list rests at that end. The press can therefore reach it.
    item.AddComponent<engine::RectTransform>().Place({0.5f, 0.1f}, {300, 100});
    item.AddComponent<engine::Image>();
    item.AddComponent<engine::Button>().onClick.AddListener([&clicks] { ++clicks; }).Release();
    item.AddComponent<ButtonEffect>().shouldShrink = true;
    item.SetActive(true);
    Frames(1);
    auto& input = eng().system<engine::InputRouter>();
    const engine::Vec2 start = item.GetComponent<engine::RectTransform>()->ScreenRect().center();
    const float before = scroll.verticalNormalizedPosition();
    input.Press(start);
    // The pointer travels 120 units in two steps and is released where it stopped. Press and
    // release are both over in one frame, so the list has to react to the moves themselves.
    input.Move({start.x, start.y - 60});
    input.Move({start.x, start.y - 120});
    input.Release({start.x, start.y - 120});
    EXPECT_NE(scroll.verticalNormalizedPosition(), before) << "the drag reached the list";
    EXPECT_EQ(clicks, 0) << "a drag is not a tap";
    // shouldShrink is on, so a scale of 1 shows that the shrinking from the press is undone even
    // though no click came of it.
    EXPECT_FLOAT_EQ(item.transform().localScale().x, 1);
}

TEST_F(WidgetsTest, ButtonEffectWithoutButtonSwitchesItselfOff) {
    engine::ScopedLogCapture log;
    engine::GameObject& plain = Canvas().CreateChild("Plain");
    // No frame runs before the checks below, so the missing button must be noticed while the
    // component is being added.
    auto& effect = plain.AddComponent<ButtonEffect>();
    EXPECT_FALSE(effect.enabled());
    EXPECT_EQ(effect.button(), nullptr);
}

TEST_F(WidgetsTest, MessagePopupTapWindows) {
    struct Case {
        double tapAfter;
        bool closes;
    };
    // A tap at 0.2 s is too early and is ignored; one at 0.5 s closes the popup. In the first case
    // the popup must then expire on its own, at the latest 0.2 + 1.25 = 1.45 s after it appeared,
    // or the next round would find the old one by name.
    for (const Case c : {Case{0.2, false}, Case{0.5, true}}) {
        MessagePopup::Spawn(Canvas(), {0, 100}, "Not enough coins");
        Frames(1);
        ASSERT_TRUE(Exists("MessagePopup"));
        EXPECT_EQ(eng().scenes().Find("MessagePopup/Text")->GetComponent<engine::Text>()->text,
                  "Not enough coins");
        Seconds(c.tapAfter);
        Tap("MessagePopup");
        Frames(1);
        EXPECT_EQ(Exists("MessagePopup"), !c.closes) << "tap after " << c.tapAfter;
        Seconds(1.25);
        EXPECT_FALSE(Exists("MessagePopup")) << "gone by itself";
    }
}

TEST_F(WidgetsTest, MessagePopupLivesItsTimeInRealSeconds) {
    // Game time stands still, so the popup can only disappear by real time. Its life ends between
    // 1.2 s and 1.3 s.
    eng().time().SetTimeScale(0);
    MessagePopup::Spawn(Canvas(), {0, 0}, "Saved");
    Seconds(1.2);
    EXPECT_TRUE(Exists("MessagePopup"));
    Seconds(0.1);
    EXPECT_FALSE(Exists("MessagePopup"));
}

TEST(CanvasDynamicAdjustTest, MatchFollowsTheScreenShape) {
    struct Case {
        float width, height, match;
    };
    // The ratio of width to height decides: 1024x768 (1.33) gives 0, 1920x1080 (1.78) gives about
    // 0.57, and 2340x1080 (2.17) gives 1. Beyond these the value is held within 0 and 1, so a
    // wider screen stays at 1 and a portrait one at 0.
    for (const Case c : {Case{1024, 768, 0}, Case{1920, 1080, 0.5714f}, Case{2340, 1080, 1},
                         Case{2560, 1080, 1}, Case{768, 1024, 0}}) {
        EXPECT_NEAR(CanvasDynamicAdjust::MatchFor(c.width, c.height), c.match, 1e-3f)
            << c.width << "x" << c.height;
    }
}

TEST_F(WidgetsTest, CanvasDynamicAdjustSetsTheCanvasAtStart) {
    // The size is set before the first frame, because the component takes it when it starts.
    eng().system<engine::Screen>().SetSize(1920, 1080);
    Canvas().AddComponent<CanvasDynamicAdjust>();
    Frames(1);
    EXPECT_NEAR(Canvas().GetComponent<engine::Canvas>()->matchWidthOrHeight, 0.57f, 0.01f);
}

TEST_F(WidgetsTest, TweenScaleBouncesATappedObject) {
    engine::GameObject& station = scene().CreateRoot("Oven");
    station.transform().SetLocalPosition({640, 360, 0});
    // A base scale of 2 shows that the bounce is relative to the object's own scale: it peaks at 2
    // * 1.15 = 2.3, dips to 2 * 0.93 = 1.86 and ends at 2.
    station.transform().SetLocalScale({2, 2, 2});
    station.AddComponent<engine::TapTarget>().hitSize = {100, 100};
    auto& bounce = station.AddComponent<TweenScale>();
    bounce.targets.emplace_back(station);
    Frames(1);
    // The tap hits a TapTarget in the scene and no UI element, hence the outcome World.
    EXPECT_EQ(eng().system<engine::InputRouter>().TapAt(640, 360), engine::TapOutcome::World);
    auto scale = [&] { return station.transform().localScale().x; };
    Frames(4);  // 0.067 s: an ease-out is past the middle of 2 → 2.3 before half its time
    EXPECT_GT(scale(), 2.15f);
    // At 60 frames per second, 4 + 5 frames are 0.15 s, the moment of the peak. Nine more reach
    // the dip at 0.3 s, and the last six bring the scale back at 0.4 s.
    Frames(5);
    EXPECT_NEAR(scale(), 2 * 1.15f, 0.02f);
    Frames(9);
    EXPECT_NEAR(scale(), 2 * 0.93f, 0.02f);
    Frames(3);  // half of the last 0.1 s: an ease-in is short of the middle of 1.86 → 2
    EXPECT_LT(scale(), 1.92f);
    EXPECT_GT(scale(), 2 * 0.93f);
    Frames(3);
    EXPECT_NEAR(scale(), 2, 0.02f);
    // After another second the scale is exactly the starting one, so the bounce runs once and
    // leaves no drift.
    Seconds(1);
    EXPECT_FLOAT_EQ(scale(), 2);
}

TEST_F(WidgetsTest, SimplePanelIgnoresAnEarlyCloseAndGoesAfterItsAnimation) {
    engine::GameObject& object = Canvas().CreateChild("Panel", false);
    auto& animator = object.AddComponent<engine::Animator>();
    auto& label = object.CreateChild("Description").AddComponent<engine::Text>();
    auto& panel = object.AddComponent<SimplePanel>();
    panel.animator = engine::Ref<engine::Animator>(animator);
    panel.descriptionText = engine::Ref<engine::Text>(label);
    panel.description = "Upgrade the oven";
    panel.hasCustomTexts = true;
    std::vector<std::string> bar;
    auto& link = eng().system<CurrencyBarLink>();
    // The two hooks record what the panel asks of the currency bar and in which order.
    link.changeToEmpty = [&] { bar.push_back("empty"); };
    link.returnToPrevious = [&] { bar.push_back("previous"); };
    object.SetActive(true);
    // The animation starts on activation itself, before any frame has run.
    EXPECT_EQ(animator.currentState(), "Appear");
    Frames(1);
    EXPECT_EQ(bar, std::vector<std::string>{"empty"});
    // The description is filled in late: still empty after about 0.2 s, present after about 0.3 s.
    Seconds(0.2);
    EXPECT_EQ(label.text, "");
    Seconds(0.1);
    EXPECT_EQ(label.text, "Upgrade the oven");
    panel.Close();
    EXPECT_FALSE(panel.isClosing()) << "closing within 1 s of opening is ignored";
    // An ignored close must not hand the currency bar back either, or the real close would do so a
    // second time.
    EXPECT_EQ(bar.size(), 1u);
    // 0.3 + 0.8 = 1.1 s after opening, the close is accepted. The object then stays for more than
    // 0.2 s, so that the Disappear animation can play, and is gone by 0.3 s.
    Seconds(0.8);
    panel.Close();
    EXPECT_EQ(animator.currentState(), "Disappear");
    EXPECT_EQ(bar, (std::vector<std::string>{"empty", "previous"}));
    Seconds(0.2);
    EXPECT_TRUE(Exists("Panel"));
    Seconds(0.1);
    EXPECT_FALSE(Exists("Panel"));
}

TEST_F(WidgetsTest, ConfirmPanelAnswersOnce) {
    engine::GameObject& object = Canvas().CreateChild("Confirm");
    auto& confirm = object.AddComponent<ConfirmPanelController>();
    int confirmed = 0, cancelled = 0;
    confirm.onConfirm = [&] { ++confirmed; };
    confirm.onCancel = [&] { ++cancelled; };
    confirm.OnClickConfirm();
    // The first answer settles the panel. It remains on screen for more than 0.2 s afterwards, so
    // a second click or a late cancel can still arrive and must call no handler.
    confirm.OnClickConfirm();
    confirm.OnClickCancel();
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(cancelled, 0);
    Seconds(0.2);
    EXPECT_TRUE(Exists("Confirm"));
    Seconds(0.1);
    EXPECT_FALSE(Exists("Confirm"));
}

TEST_F(WidgetsTest, TapToDestroyIgnoresEarlyTaps) {
    engine::GameObject& object = Canvas().CreateChild("Hint");
    object.AddComponent<engine::Image>();
    object.AddComponent<TapToDestroy>();
    Seconds(0.3);
    Tap("Hint");
    Frames(1);
    EXPECT_TRUE(Exists("Hint"));
    // The second tap comes a little over 0.6 s after creation; the one at 0.3 s was too early and
    // had no lasting effect.
    Seconds(0.3);
    Tap("Hint");
    Frames(1);
    EXPECT_FALSE(Exists("Hint"));
}

TEST_F(WidgetsTest, SpinTurnsTheOtherWayWhenStartedUpsideDown) {
    engine::GameObject& a = scene().CreateRoot("Fan");
    engine::GameObject& b = scene().CreateRoot("Mirrored");
    b.transform().SetLocalYaw(180);
    a.AddComponent<MoveObject>().speed = 90;
    b.AddComponent<MoveObject>().speed = 90;
    Seconds(0.5);
    // 90 degrees per second for half a second is 45 degrees. The object that starts at 180 turns
    // backwards to 180 - 45 = 135. The tolerance of 2 covers one frame more or less, which is 1.5
    // degrees.
    EXPECT_NEAR(a.transform().localYaw(), 45, 2);
    EXPECT_NEAR(b.transform().localYaw(), 135, 2);
}

TEST_F(WidgetsTest, ParticleShowsOnlyInsideTheViewport) {
    engine::GameObject& view = Canvas().CreateChild("View");
    auto& viewRect = view.AddComponent<engine::RectTransform>();
    viewRect.Place({0, 0}, {400, 400}, {100, 100});
    engine::GameObject& particle = view.CreateChild("Sparkle");
    auto& particleRect = particle.AddComponent<engine::RectTransform>();
    // Anchored to the corner of the view, the particle's anchored position reads directly as a
    // place in the 400 by 400 viewport.
    particleRect.Place({0, 0}, {10, 10}, {50, 50});
    // The guard sits on the canvas, not on the particle, so it keeps running while the particle is
    // off and can switch it on again.
    auto& guard = Canvas().AddComponent<ParticleDisableOutsideMask>();
    guard.viewPort = engine::Ref<engine::RectTransform>(viewRect);
    guard.particle = engine::Ref<engine::GameObject>(particle);
    Frames(2);
    EXPECT_TRUE(particle.activeSelf());
    particleRect.anchoredPosition = {0, 50};  // exactly on the left edge: outside
    Frames(1);
    EXPECT_FALSE(particle.activeSelf());
    // One unit inside the far edges counts as inside, although the 10 by 10 rectangle reaches past
    // them: the position decides, not the whole rectangle.
    particleRect.anchoredPosition = {399, 399};
    Frames(1);
    EXPECT_TRUE(particle.activeSelf());
}

TEST_F(WidgetsTest, SpineControllerResumesAtTheSpeedBeforeTheFirstPause) {
    engine::GameObject& object = Canvas().CreateChild("Chef");
    auto& spine = object.AddComponent<SpineGraphicAnimationController>();
    spine.PlayAnimation("Cook", true, 1.5f);
    spine.skeleton().AddAnimation("Idle", true, 0);
    // Asking for the animation that is already playing changes nothing: the queued Idle stays, and
    // the speed remains 1.5 although no speed is given here.
    spine.PlayAnimation("Cook", true);
    EXPECT_EQ(spine.skeleton().queue().size(), 1u) << "the playing animation is not restarted";
    spine.Pause();
    // The second pause must not store the current speed of 0 as the one to return to, or Resume
    // would leave the skeleton standing.
    spine.Pause();
    EXPECT_FLOAT_EQ(spine.skeleton().timeScale, 0);
    spine.Resume();
    EXPECT_FLOAT_EQ(spine.skeleton().timeScale, 1.5f);
    // Unlike PlayAnimation, this starts the same animation again, which drops the queued Idle and
    // takes over the new loop flag.
    spine.PlayAnimationDuplicate("Cook", false);
    EXPECT_TRUE(spine.skeleton().queue().empty());
    EXPECT_FALSE(spine.skeleton().loop());
    // A new speed while paused plays at once, and a later pause stops it and comes back to it.
    spine.Pause();
    // The speed of 2 replaces both the pause and the 1.5 remembered for it, so the next pause and
    // resume come back to 2.
    spine.PlayAnimation("Walk", true, 2);
    EXPECT_FLOAT_EQ(spine.skeleton().timeScale, 2);
    spine.Pause();
    EXPECT_FLOAT_EQ(spine.skeleton().timeScale, 0);
    spine.Resume();
    EXPECT_FLOAT_EQ(spine.skeleton().timeScale, 2);
}

TEST_F(WidgetsTest, ButtonClickAudioPlaysAndStopsWithTheButton) {
    // The controller is set up before the click, since the button's sound is played through it.
    scene().CreateRoot("Audio").AddComponent<AudioController>();
    int clicks = 0;
    engine::Button& button = MakeButton("Close", clicks);
    auto& audio = button.gameObject().AddComponent<ButtonClickAudio>();
    audio.btnClickAudio = "button_click";
    button.gameObject().SetActive(true);
    Frames(1);
    Tap("Close");
    auto* silent = eng().system<engine::AudioSystem>().silent();
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(silent->PlayCount("button_click"), 1);
    // Only the audio component is destroyed, not the button. The next tap still counts as a click,
    // making two, while the number of plays stays at one.
    eng().Destroy(&audio);
    Frames(1);
    Tap("Close");
    EXPECT_EQ(silent->PlayCount("button_click"), 1);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace velmora::testing
