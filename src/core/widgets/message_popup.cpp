#include "core/widgets/message_popup.hpp"

#include <stdexcept>

#include "engine/anim/animator.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_layout.hpp"

namespace velmora {

MessagePopup& MessagePopup::Spawn(engine::GameObject& parent, engine::Vec2 position,
                                  const std::string& message) {
    const auto layout = parent.engine().assets().Load("Templates/MessagePopup");
    if (!layout) {
        throw std::runtime_error("the template Templates/MessagePopup is missing");
    }
    // Built inactive under a holder so that the pop-up wakes with its text and position set.
    engine::GameObject& holder = parent.CreateChild("MessagePopupHolder", false);
    engine::UiLayout::BuildChildren(holder, layout->text);
    engine::GameObject& popup = holder.child(0);
    popup.SetParent(&parent, false);
    parent.engine().Destroy(&holder);
    if (auto* rect = popup.GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition = position;
    }
    engine::Animator& animator = popup.AddComponent<engine::Animator>();
    animator.controller = "MessagePopup";
    animator.unscaledTime = true;
    MessagePopup& component = popup.AddComponent<MessagePopup>();
    if (engine::GameObject* label = popup.FindChild("Text")) {
        component.text = engine::Ref<engine::Text>(label->GetComponent<engine::Text>());
    }
    if (engine::Text* t = component.text.get()) {
        t->text = message;
    }
    return component;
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
    if (time().realtimeSinceStartup() - shownAt_ > kTapGuardSeconds) {
        engine().Destroy(&gameObject());
    }
}

}  // namespace velmora
