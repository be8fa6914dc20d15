/*
 * Lays a pop-up over the free second-chance offer and turns its press into the offer's own
 * purchase. Open looks up the offer's buy button and description, then calls Build for the
 * children and Follow to place them, in that order, since Follow does nothing without the button.
 * LateUpdate repeats the placing as the offer moves. The offer and its rectangles are held through
 * references that can become empty, so they are checked at each use.
 */
#include "screens/level/second_chance_tutorial.hpp"

#include <string>

#include "core/widgets/ui_palette.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "screens/level/second_chance_state.hpp"

namespace velmora {

namespace {

// The art's colours (content/Art/sprites.json): the interface ink on the white bubble, white and
// gold on the button.
constexpr engine::Color kGold{1, 0.94f, 0.5f, 1};
// Canvas y grows downwards in this layout: a pivot y of 0 is the top edge and 1 the bottom edge.
constexpr engine::Vec2 kTopLeft{0, 0};
constexpr engine::Vec2 kCentre{0.5f, 0.5f};
// The text box that Build puts in it is 520 by 77 units (560 - 40, 110 * 0.7), which stays under
// the 88 units that the body takes as 64 of 80 rows.
constexpr engine::Vec2 kBubbleSize{560, 110};  // canvas units; the sprite's tail points down
constexpr float kBubbleGap = 4;  // between the bubble's tail and the offer's description

// The bubble and the button leave `at` at zero, because Follow sets their positions.
engine::RectTransform& Element(engine::GameObject& parent, const std::string& name,
                               engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 at = {}) {
    auto& rect = parent.CreateChild(name).AddComponent<engine::RectTransform>();
    rect.Place(anchor, size, at);
    return rect;
}

// fontSize is the upper bound: a longer translation shrinks towards 14 to fit its box.
engine::Text& Label(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                    engine::Vec2 size, float fontSize, engine::Color color) {
    auto& text = Element(parent, name, anchor, size).gameObject().AddComponent<engine::Text>();
    text.fontSize = fontSize;
    text.color = color;
    text.autoSize = true;
    text.autoSizeMin = 14;
    text.autoSizeMax = fontSize;
    return text;
}

std::string Localized(engine::Engine& engine, const std::string& key, const std::string& english) {
    return engine.system<engine::Localization>().Get(key, english);
}

}  // namespace

SecondChanceTutorial& SecondChanceTutorial::Open(SecondChanceState& offer) {
    engine::GameObject& object = offer.gameObject().CreateChild(kObjectName);
    object.AddComponent<engine::RectTransform>().Stretch();
    SecondChanceTutorial& tutorial = object.AddComponent<SecondChanceTutorial>();
    tutorial.offer_ = engine::Ref<SecondChanceState>(offer);
    // Without a buy button target_ stays empty; Build then uses a stand-by size and Follow leaves
    // the children where they were created.
    if (engine::GameObject* buy = offer.gameObject().FindChild("Window/BuyButton")) {
        tutorial.target_ =
            engine::Ref<engine::RectTransform>(buy->GetComponent<engine::RectTransform>());
    }
    if (engine::GameObject* text = offer.gameObject().FindChild("Window/Description")) {
        tutorial.description_ =
            engine::Ref<engine::RectTransform>(text->GetComponent<engine::RectTransform>());
    }
    tutorial.Build();
    // Placed at once, so that the pop-up does not wait in the corner for the first LateUpdate.
    tutorial.Follow();
    return tutorial;
}

void SecondChanceTutorial::Build() {
    engine::GameObject& root = gameObject();
    const engine::RectTransform* target = target_.get();
    const engine::Vec2 size = target ? target->size() : engine::Vec2{300, 112};

    auto& bubble = Element(root, "Bubble", kTopLeft, kBubbleSize);
    // Bottom centre, so that Follow can position the bubble by the point its tail stands on.
    bubble.pivot = {0.5f, 1};
    bubble_ = engine::Ref<engine::RectTransform>(bubble);
    auto& back = bubble.gameObject().AddComponent<engine::Image>();
    back.sprite = "panel_tooltip";
    // Taps pass through the bubble to the offer, which leaves its close button usable.
    back.raycastTarget = false;
    // The sprite's body is its upper 64 of 80 rows; the text keeps to it.
    Label(bubble.gameObject(), "Text", {0.5f, 0.4f}, {kBubbleSize.x - 40, kBubbleSize.y * 0.7f}, 30,
          kUiInk)
        .text = Localized(engine(), "sc_tutorial",
                          "Your first second chance is free!\nTap Continue to play on.");

    auto& button = Element(root, "ContinueButton", kTopLeft, size);
    // Top-left pivot, matching the corner that Follow computes from the buy button's rectangle.
    button.pivot = {0, 0};
    button_ = engine::Ref<engine::RectTransform>(button);
    auto& face = button.gameObject().AddComponent<engine::Image>();
    face.sprite = "button_green";
    engine::Button& press = button.gameObject().AddComponent<engine::Button>();
    engine::Ref<SecondChanceTutorial> self(*this);
    // The button is this pop-up's child: the listener cannot outlive it.
    static_cast<void>(press.onClick
                          .AddListener([self] {
                              if (SecondChanceTutorial* live = self.get()) {
                                  live->OnClickSecondChance();
                              }
                          })
                          .Release());
    // Label sizes are taken once, from the size at building; at 300 by 112 this one is 260 by
    // 44.8. Follow resizes the button later but not its labels.
    Label(button.gameObject(), "Label", {0.5f, 0.3f}, {size.x - 40, size.y * 0.4f}, 32,
          engine::Color::White())
        .text = Localized(engine(), "continue", "Continue");
    Label(button.gameObject(), "Free", {0.5f, 0.74f}, {size.x - 100, size.y * 0.32f}, 28, kGold)
        .text = Localized(engine(), "free", "Free");
}

void SecondChanceTutorial::LateUpdate() {
    Follow();
}

// Converts the offer's canvas rectangles into this pop-up's own unscaled units, so that its
// children match them whatever scale the opening has reached.
void SecondChanceTutorial::Follow() {
    const engine::RectTransform* target = target_.get();
    auto* own = gameObject().GetComponent<engine::RectTransform>();
    engine::RectTransform* button = button_.get();
    if (!target || !own || !button) {
        return;
    }
    // Both rectangles in root canvas units; this pop-up's own scale (the offer's opening
    // animation may scale it too) is taken back out, as the children are laid out unscaled.
    const engine::Rect mine = own->CanvasRect();
    const engine::Rect local = own->LocalRect();
    const engine::Rect goal = target->CanvasRect();
    // Only the width is compared, so the scale is taken as equal on both axes. With 1280 units
    // shown as 640 the scale is 0.5, and a buy button 100 canvas units from the pop-up's left edge
    // and 150 wide becomes position 200, width 300. A zero width falls back to 1, which avoids
    // dividing by zero.
    const float scale = local.width > 0 && mine.width > 0 ? mine.width / local.width : 1;
    const engine::Vec2 at{(goal.x - mine.x) / scale, (goal.y - mine.y) / scale};
    const engine::Vec2 size{goal.width / scale, goal.height / scale};
    button->sizeDelta = size;
    button->anchoredPosition = at;
    // The bubble sits on the offer's description, over the offer's pictures, so that what the
    // free continue gives stays in sight.
    engine::RectTransform* bubble = bubble_.get();
    if (!bubble) {
        return;
    }
    const engine::RectTransform* description = description_.get();
    // Without a description the bubble stands over the buy button instead.
    const engine::Rect over = description ? description->CanvasRect() : goal;
    // At scale 1 with the pop-up at the origin, a description at x 100, y 300 and 400 wide puts
    // the tail at (300, 296), and the bubble covers y 186 to 296.
    bubble->anchoredPosition = {(over.x + over.width / 2 - mine.x) / scale,
                                (over.y - mine.y) / scale - kBubbleGap};
}

void SecondChanceTutorial::OnClickSecondChance() {
    if (used_) {
        return;
    }
    SecondChanceState* offer = offer_.get();
    if (!offer) {
        engine::Log::Warn("second-chance tutorial: its offer is gone");
        return;
    }
    // Set before the purchase, so a further press that arrives before the object is gone does
    // nothing.
    used_ = true;
    offer->OnClickBuy();
    engine().Destroy(&gameObject());
}

}  // namespace velmora
