/*
 * Builds the level's head-up display and keeps it in step with the running level. BuildLevelHud
 * creates the element tree inactive, hands its parts to a LevelHud and then activates it, so
 * OnEnable finds its panels and texts in place. From then on Update pulls time, guests and
 * objective progress from the game controller and customer factory, while LateUpdate fits the
 * objective panel to the canvas width and re-projects the hand slots from screen to world. The
 * hand slots live in a separate world root, so enabling and disabling the HUD has to switch them
 * explicitly. Guests reach the HUD through callbacks that hold it weakly.
 */
#include "screens/level/level_hud.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/audio_controller.hpp"
#include "core/widgets/ui_palette.hpp"
#include "data/level_data.hpp"
#include "engine/anim/animator.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/world_view.hpp"
#include "level/assistant_character.hpp"
#include "level/customer_controller.hpp"
#include "level/customer_factory.hpp"
#include "level/game_controller.hpp"
#include "level/hand_item_slot.hpp"

namespace velmora {

namespace {

// The art's colours (content/Art/sprites.json) beside the interface ink: the warm one for the
// last seconds and the clock's sweep.
constexpr engine::Color kWarm{0.851f, 0.267f, 0.212f, 1};
constexpr engine::Color kClockSweep{0.941f, 0.541f, 0.173f, 0.85f};

// Canvas units of the reference 1280x720 view.
constexpr float kMargin = 24;
constexpr float kGap = 12;
constexpr float kPanelHeight = 84;
constexpr engine::Vec2 kTimeSize{196, kPanelHeight};
constexpr engine::Vec2 kObjectiveSize{380, kPanelHeight};
constexpr engine::Vec2 kGuestsSize{150, kPanelHeight};
// Distance the guests panel keeps from the right edge: 80 + 24 + 12 = 116 canvas units, so the
// button and its margin fit beside it.
constexpr float kPauseButtonRoom = 80 + kMargin + kGap;  // the play screen's pause button
constexpr float kConditionSide = 42;

engine::GameObject& Element(engine::GameObject& parent, const std::string& name,
                            engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 at) {
    engine::GameObject& object = parent.CreateChild(name);
    object.AddComponent<engine::RectTransform>().Place(anchor, size, at);
    return object;
}

// Keeps the sprite's proportions inside the given size; the objective bars switch that off
// afterwards so that they fill their whole 280 by 26 strip.
engine::Image& Picture(engine::GameObject& parent, const std::string& name, const char* sprite,
                       engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 at) {
    auto& image = Element(parent, name, anchor, size, at).AddComponent<engine::Image>();
    image.sprite = sprite;
    image.preserveAspect = true;
    image.raycastTarget = false;  // the HUD never blocks a tap on the floor
    return image;
}

// The given font size is an upper limit: a long text, such as a large "gain / target", shrinks to
// fit its box, down to 22. A caller's size should therefore not be below 22.
engine::Text& Label(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                    engine::Vec2 size, engine::Vec2 at, float fontSize) {
    auto& text = Element(parent, name, anchor, size, at).AddComponent<engine::Text>();
    text.fontSize = fontSize;
    text.color = kUiInk;
    text.autoSize = true;
    text.autoSizeMin = 22;
    text.autoSizeMax = fontSize;
    return text;
}

// A card behind a group of the HUD.
engine::GameObject& Panel(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                          engine::Vec2 size, engine::Vec2 at) {
    engine::GameObject& panel = Element(parent, name, anchor, size, at);
    auto& back = panel.AddComponent<engine::Image>();
    back.sprite = "panel_card";
    back.raycastTarget = false;
    return panel;
}

// One point serves as both anchors and the pivot, so the offset runs from a parent's edge to the
// same edge of the panel: anchor {1, 0} with x = -24 leaves the right edges 24 units apart.
// Positive y goes down from the top. A null object is skipped, but a given one must carry a
// RectTransform.
void Move(engine::GameObject* object, engine::Vec2 anchor, engine::Vec2 at) {
    if (object) {
        auto* rect = object->GetComponent<engine::RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
        rect->anchoredPosition = at;
    }
}

}  // namespace

std::string FormatRemainingTime(double seconds) {
    // Clamped at 0 (never a negative part) and below what a whole number holds (NaN reads 0).
    constexpr double kLongest = 1e15;
    // The limit is applied before the cast because converting a double too large for long long is
    // undefined. Fractions are dropped: 75.9 becomes 75 and reads "1:15".
    const long long whole =
        seconds > 0 ? static_cast<long long>(std::floor(std::min(seconds, kLongest))) : 0;
    // Both numbers are taken modulo 60, so the longest result is five characters, like "59:59",
    // and fits with its terminator. Hours are lost: 3725 seconds reads "2:05".
    char text[16];
    std::snprintf(text, sizeof text, "%lld:%02lld", (whole / 60) % 60, whole % 60);
    return text;
}

// Layout and texts are brought up to date here as well as in the per-frame calls, so the HUD does
// not appear with stale values or positions.
void LevelHud::OnEnable() {
    ShowLevel();
    // Empty during the first activation inside BuildLevelHud, which creates the slots' root
    // afterwards and shows it itself.
    if (engine::GameObject* world = handSlots.get()) {
        world->SetActive(true);
    }
    Refresh();
    Arrange();
    PlaceHandSlots();
}

void LevelHud::OnDisable() {
    if (engine::GameObject* world = handSlots.get()) {
        world->SetActive(false);
    }
}

void LevelHud::Update() {
    Refresh();
}

// Runs after Update, so the slots are placed from the camera and canvas as this frame's updates
// left them.
void LevelHud::LateUpdate() {
    Arrange();
    PlaceHandSlots();
}

// Sets what stays fixed for a level: the objective picture and the condition badges. It is called
// from OnEnable and not per frame, so a level swapped while the HUD is showing appears here at the
// next enabling. Without a level no badge is shown, and an objective id outside the table falls
// back to the first picture.
void LevelHud::ShowLevel() {
    const GameController* loop = GameController::Instance(engine());
    const LevelData* level = loop && loop->currentLevel ? loop->currentLevel.get() : nullptr;
    if (engine::Image* icon = objectiveIcon.get()) {
        const int id = level ? level->objectiveId : 0;
        icon->sprite = id >= 0 && id < static_cast<int>(kObjectiveSprites.size())
                           ? kObjectiveSprites[static_cast<std::size_t>(id)]
                           : kObjectiveSprites[0];
    }
    int shown = 0;
    for (int id = 0; id < kConditions; ++id) {
        engine::GameObject* icon = conditionIcons[static_cast<std::size_t>(id)].get();
        const bool on = level && std::find(level->conditions.begin(), level->conditions.end(),
                                           id) != level->conditions.end();
        if (icon) {
            icon->SetActive(on);
            if (on) {
                // Shown icons sit side by side from the left, in condition-id order.
                icon->GetComponent<engine::RectTransform>()->anchoredPosition = {
                    // Each shown badge takes 42 + 6 = 48 units. With conditions 0 and 2, badge 0
                    // sits at x = 0 and badge 2 at x = 48, leaving no hole for the absent 1.
                    static_cast<float>(shown) * (kConditionSide + kGap * 0.5f), 0};
            }
        }
        shown += on ? 1 : 0;
    }
}

// Pulls everything anew instead of listening for changes. A missing controller or factory counts
// as zeros, so the texts still get valid values.
void LevelHud::Refresh() {
    const GameController* loop = GameController::Instance(engine());
    const CustomerFactory* factory = CustomerFactory::Instance(engine());
    const double remain = loop ? loop->RemainTime() : 0;
    const double total = loop ? loop->TotalTime() : 0;
    shownTime_ = FormatRemainingTime(remain);
    // Without a controller the time is also 0, but that is no last-seconds warning, hence the
    // check on loop.
    warm_ = loop && remain < kWarnSeconds;
    if (engine::Text* text = timeText.get()) {
        text->text = shownTime_;
        text->color = warm_ ? kWarm : kUiInk;
    }
    if (engine::Image* sweep = clockFill.get()) {
        // The face fills as time passes: with 30 of 120 seconds left it is 1 - 30 / 120 = 0.75
        // full. The check on total avoids dividing by zero.
        sweep->SetFillAmount(total > 0 ? static_cast<float>(1 - remain / total) : 0);
        sweep->color = warm_ ? kWarm : kClockSweep;
    }
    if (engine::Text* text = guestsText.get()) {
        // With 12 guests planned and 5 spawned, 7 are still to come. Spawning more than planned
        // shows 0 instead of a negative number.
        const int toCome =
            (loop ? loop->TotalCustomers() : 0) - (factory ? factory->totalSpawnedCustomer : 0);
        text->text = std::to_string(std::max(0, toCome));
    }
    const LevelData* level = loop && loop->currentLevel ? loop->currentLevel.get() : nullptr;
    const int gain = loop ? loop->GetObjectiveGain() : 0;
    const int target = level ? level->objective : 0;
    if (engine::Text* text = objectiveText.get()) {
        text->text = std::to_string(gain) + " / " + std::to_string(target);
    }
    if (engine::Image* bar = progress.get()) {
        // The casts keep this from being an integer division, which would leave the bar at 0 until
        // the target is met: 3 of 12 gives 0.25.
        bar->SetFillAmount(target > 0 ? static_cast<float>(gain) / static_cast<float>(target) : 0);
    }
    // The flag makes this a one-time step: without it the clip would play again every frame. It is
    // not cleared on disabling, so hiding and showing the HUD does not replay it, and a gain that
    // later drops does not bring the partial bar back. A target of 0 cannot count as reached.
    if (!reached_ && target > 0 && gain >= target) {
        // Once reached the bar stays full for the rest of the level.
        reached_ = true;
        if (engine::Image* bar = progress.get()) {
            bar->gameObject().SetActive(false);
        }
        if (engine::Image* full = progressFull.get()) {
            full->gameObject().SetActive(true);
        }
        if (AudioController* audio = AudioController::Instance(engine())) {
            audio->PlaySfx(objectiveCompletedClip);
        }
    }
}

// Moves the panel on the first call and afterwards only when the width crosses kNarrowWidth;
// exactly 1000 units is still wide. With no canvas the wide layout is used.
void LevelHud::Arrange() {
    const auto* rect = gameObject().GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
    const bool narrow = canvas && canvas->canvasRect().width < kNarrowWidth;
    if (arranged_ && narrow == narrow_) {
        return;
    }
    arranged_ = true;
    narrow_ = narrow;
    // Wide: one row along the top. Narrow: the objective on a second row at the right, the
    // conditions under the clock.
    if (narrow) {
        Move(objectivePanel.get(), {1, 0}, {-kMargin, kMargin + kPanelHeight + kGap});
    } else {
        Move(objectivePanel.get(), {0.5f, 0}, {0, kMargin});
    }
}

// Works out each slot's place in canvas units, turns it into pixels with the canvas scale and then
// into world units through the view. It has to be repeated each frame because the slots are world
// objects: a moving view or resized window would otherwise leave them behind.
void LevelHud::PlaceHandSlots() {
    const auto* rect = gameObject().GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
    if (!canvas) {
        return;
    }
    const float scale = canvas->scaleFactor();
    const float screenHeight = static_cast<float>(engine().system<engine::Screen>().height());
    const auto& view = engine().system<engine::WorldView>();
    // The slot's side in world units: canvas units times the scale give pixels, and pixels over
    // pixels per unit give world units.
    const float unitsPerSlot = kSlotSide * scale / view.pixelsPerUnit();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        HandItemSlot* slot = slots[i].get();
        if (!slot) {
            continue;
        }
        // Bottom-left of the screen, side by side, the same canvas size on any window.
        const engine::Vec2 screen{
            (kMargin + kSlotSide * 0.5f + static_cast<float>(i) * (kSlotSide + kGap)) * scale,
            screenHeight - (kMargin + kSlotSide * 0.5f) * scale};
        const engine::Vec2 world = view.ScreenToWorld(screen);
        engine::Transform& t = slot->gameObject().transform();
        t.SetPosition({world.x, world.y, kHandSlotDepth});
        float native = kSlotSide;
        if (const engine::SpriteRenderer* picture = slot->spriteRenderer.get()) {
            // The floor of 1 keeps the division below from blowing up while the picture has no
            // height.
            native = std::max(1.0f, picture->DrawSize().y);
        }
        const float s = unitsPerSlot / native;
        t.SetLocalScale({s, s, 1});
    }
}

engine::Vec3 LevelHud::ObjectiveWorldPoint() const {
    const engine::Image* icon = objectiveIcon.get();
    if (!icon) {
        return {};
    }
    // The centre is taken from the icon's current screen rectangle, so the point follows the panel
    // when the layout changes.
    const engine::Rect r = icon->rectTransform().ScreenRect();
    const engine::Vec2 world = engine().system<engine::WorldView>().ScreenToWorld(
        {r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    return {world.x, world.y, kHandSlotDepth};
}

void LevelHud::Shake() {
    engine::Image* icon = objectiveIcon.get();
    if (!icon) {
        return;
    }
    engine::GameObject& object = icon->gameObject();
    if (auto* animator = object.GetComponent<engine::Animator>()) {
        animator->Play("Shake");
        return;
    }
    auto& tweens = engine().system<engine::Tweens>();
    // Icons may land in quick succession; dropping the running tween first lets each landing
    // restart from 1.3 instead of two tweens pulling at the same scale.
    tweens.KillTweensOf(object);
    object.transform().SetLocalScale({1.3f, 1.3f, 1});
    tweens.ScaleTo(object, {1, 1, 1}, kShakeSeconds).SetEase(engine::Ease::OutQuad);
}

// Replaces both of the guest's callbacks. The target is worked out when asked for, not now, so it
// reflects the layout at that moment. A guest may outlive the HUD: the target then is the origin
// and a landing does nothing.
void LevelHud::WireGuest(CustomerController& guest) {
    const engine::Ref<LevelHud> self(*this);
    guest.objectiveTarget = [self] {
        const LevelHud* hud = self.get();
        return hud ? hud->ObjectiveWorldPoint() : engine::Vec3{};
    };
    guest.onObjectiveIconLanded = [self] {
        if (LevelHud* hud = self.get()) {
            hud->Shake();
        }
    };
}

LevelHud& BuildLevelHud(engine::GameObject& playState, AssistantCharacter* clerk) {
    // Built inactive, so the HUD wakes with its parts in place.
    engine::GameObject& root = playState.CreateChild("Hud", false);
    root.AddComponent<engine::RectTransform>().Stretch();

    // The clock: a sweeping face and the time.
    engine::GameObject& time = Panel(root, "TimePanel", {0, 0}, kTimeSize, {kMargin, kMargin});
    Picture(time, "ClockIcon", "icon_clock", {0, 0.5f}, {60, 60}, {12, 0});
    engine::Image& sweep = Picture(time, "ClockFill", "clock_fill", {0, 0.5f}, {60, 60}, {12, 0});
    sweep.type = engine::ImageType::Filled;
    sweep.fillMethod = engine::FillMethod::Radial360;
    sweep.fillOrigin = 2;  // from 12 o'clock
    sweep.color = kClockSweep;
    sweep.SetFillAmount(0);
    engine::Text& clockText = Label(time, "TimeText", {1, 0.5f}, {114, 64}, {-8, 0}, 44);

    // The objective: icon, "gain / target" and its bar.
    engine::GameObject& objective =
        Panel(root, "ObjectivePanel", {0.5f, 0}, kObjectiveSize, {0, kMargin});
    engine::Image& icon = Picture(objective, "ObjectiveIcon", LevelHud::kObjectiveSprites[0],
                                  {0, 0.5f}, {64, 64}, {12, 0});
    engine::Text& objectiveLabel =
        Label(objective, "ObjectiveText", {1, 0}, {280, 42}, {-14, 6}, 34);
    Picture(objective, "BarBack", "panel_bar_back", {1, 1}, {280, 26}, {-14, -10}).preserveAspect =
        false;
    engine::Image& bar = Picture(objective, "Bar", "panel_bar_fill", {1, 1}, {280, 26}, {-14, -10});
    bar.preserveAspect = false;
    bar.type = engine::ImageType::Filled;
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.SetFillAmount(0);
    engine::Image& full =
        Picture(objective, "BarFull", "loading_bar_fill", {1, 1}, {280, 26}, {-14, -10});
    full.preserveAspect = false;
    // Lies exactly over the partial bar; Refresh swaps the two once the target is reached.
    full.gameObject().SetActive(false);

    // Guests still to come.
    engine::GameObject& guests =
        Panel(root, "GuestsPanel", {1, 0}, kGuestsSize, {-kPauseButtonRoom, kMargin});
    Picture(guests, "GuestIcon", "guest_business", {0, 0.5f}, {40, 72}, {16, 0});
    engine::Text& guestsLabel = Label(guests, "GuestsText", {1, 0.5f}, {80, 64}, {-12, 0}, 44);

    // The level's conditions, each only when the level has it.
    engine::GameObject& conditions =
        Element(root, "Conditions", {0, 0},
                {LevelHud::kConditions * (kConditionSide + kGap), kConditionSide},
                {kMargin, kMargin + kPanelHeight + kGap});

    // Added while the root is still inactive, so that OnEnable does not run before the references
    // below are filled.
    auto& hud = root.AddComponent<LevelHud>();
    hud.timePanel = engine::Ref<engine::GameObject>(time);
    hud.objectivePanel = engine::Ref<engine::GameObject>(objective);
    hud.guestsPanel = engine::Ref<engine::GameObject>(guests);
    hud.conditionsRow = engine::Ref<engine::GameObject>(conditions);
    hud.timeText = engine::Ref<engine::Text>(clockText);
    hud.clockFill = engine::Ref<engine::Image>(sweep);
    hud.objectiveIcon = engine::Ref<engine::Image>(icon);
    hud.objectiveText = engine::Ref<engine::Text>(objectiveLabel);
    hud.progress = engine::Ref<engine::Image>(bar);
    hud.progressFull = engine::Ref<engine::Image>(full);
    hud.guestsText = engine::Ref<engine::Text>(guestsLabel);
    for (int id = 0; id < LevelHud::kConditions; ++id) {
        engine::GameObject& badge = Element(conditions, "Condition_" + std::to_string(id), {0, 0},
                                            {kConditionSide, kConditionSide}, {0, 0});
        auto& back = badge.AddComponent<engine::Image>();
        back.sprite = "panel_card";
        back.raycastTarget = false;
        Picture(badge, "Icon", LevelHud::kConditionSprites[static_cast<std::size_t>(id)],
                {0.5f, 0.5f}, {kConditionSide - 10, kConditionSide - 10}, {0, 0});
        // Struck through: each is something the level forbids.
        Picture(badge, "Forbidden", "icon_forbidden", {0.5f, 0.5f},
                {kConditionSide - 4, kConditionSide - 4}, {0, 0});
        // All badges start hidden at the same spot; ShowLevel turns on those the level has and
        // spaces them out.
        badge.SetActive(false);
        hud.conditionIcons[static_cast<std::size_t>(id)] = engine::Ref<engine::GameObject>(badge);
    }

    root.SetActive(true);
    if (clerk) {
        // A root of the scene and not a child of the HUD, so it does not inherit the play screen's
        // visibility. Without a clerk the references stay empty and the placement loop skips them.
        engine::GameObject& world = playState.scene().CreateRoot("HandSlots", false);
        for (int index = 0; index < 2; ++index) {
            HandItemSlot& slot = BuildHandSlot(world, index, *clerk, {0, 0, 0});
            hud.slots[static_cast<std::size_t>(index)] = engine::Ref<HandItemSlot>(slot);
        }
        hud.handSlots = engine::Ref<engine::GameObject>(world);
        // The HUD may already have been enabled above, before this root existed, so it is shown
        // here. If the play screen is inactive it stays hidden until OnEnable shows it.
        if (playState.activeInHierarchy()) {
            world.SetActive(true);
        }
    }
    return hud;
}

}  // namespace velmora
