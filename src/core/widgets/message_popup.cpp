/*
 * Builds a pop-up from a layout template and gives it two ways to end: a timed routine and a tap.
 * Both the timer and the tap guard run on real time, counted from OnEnable.
 */
#include "core/widgets/message_popup.hpp"

#include <stdexcept>

#include "engine/anim/animator.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/object_template.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_layout.hpp"

namespace velmora {

MessagePopup& MessagePopup::Spawn(engine::GameObject& parent, engine::Vec2 position,
                                  const std::string& message) {
    const auto layout = parent.engine().assets().Load("Templates/MessagePopup");
    // Without the layout there is nothing to build, so the caller gets an exception instead of a
    // reference.
    if (!layout) {
        throw std::runtime_error("the template Templates/MessagePopup is missing");
    }
    MessagePopup* spawned = nullptr;
    // The builder captures locals by reference, so it must run before Spawn returns; Instantiate
    // below is where it is used.
    const engine::ObjectTemplate popupTemplate("MessagePopup", [&](engine::GameObject& root) {
        engine::UiLayout::BuildInto(root, layout->text);
        if (auto* rect = root.GetComponent<engine::RectTransform>()) {
            rect->anchoredPosition = position;
        }
        engine::Animator& animator = root.AddComponent<engine::Animator>();
        animator.controller = "MessagePopup";
        // Keeps the animation in step with the real-time timers when game time is slowed or
        // stopped.
        animator.unscaledTime = true;
        MessagePopup& popup = root.AddComponent<MessagePopup>();
        if (engine::GameObject* label = root.FindChild("Text")) {
            popup.text = engine::Ref<engine::Text>(label->GetComponent<engine::Text>());
        }
        if (engine::Text* t = popup.text.get()) {
            t->text = message;
        }
        spawned = &popup;
    });
    popupTemplate.Instantiate(parent);
    // Valid only because the builder has stored the new component in spawned by now.
    return *spawned;
}

void MessagePopup::OnEnable() {
    shownAt_ = time().realtimeSinceStartup();
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
        animator->Play("Appear");
    }
    StartRoutine(Expire());
}

engine::Routine MessagePopup::Expire() {
    co_await engine::wait::RealSeconds(kLifeSeconds);
    engine().Destroy(&gameObject());
}

void MessagePopup::OnPointerClick(const engine::PointerEvent&) {
    // A tap 0.3 s after appearing is ignored, one at 0.5 s destroys the pop-up before its timer
    // ends.
    if (time().realtimeSinceStartup() - shownAt_ > kTapGuardSeconds) {
        engine().Destroy(&gameObject());
    }
}

}  // namespace velmora
