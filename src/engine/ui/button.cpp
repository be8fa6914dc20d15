/*
 * Turns pointer events into a pressed state, a tint and signals. Presses and clicks pass the
 * IsInteractableNow gate, while release and exit always clear the pressed state. Each change of
 * state ends in ApplyTint.
 */
#include "engine/ui/button.hpp"

#include "engine/automation/state_hasher.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas_group.hpp"

namespace engine {

void Button::Awake() {
    // A graphic assigned beforehand is kept.
    if (!targetGraphic) {
        targetGraphic = Ref<Graphic>(gameObject().GetComponent<Graphic>());
    }
    ApplyTint();
}

void Button::OnEnable() {
    ApplyTint();
}

void Button::OnDisable() {
    // Otherwise the button would still look held when enabled again.
    pressed_ = false;
    ApplyTint();
}

void Button::SetInteractable(bool value) {
    interactable_ = value;
    if (!value) {
        pressed_ = false;
    }
    ApplyTint();
}

bool Button::IsInteractableNow() const {
    return interactable_ && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

bool Button::Click() {
    if (!IsInteractableNow()) {
        return false;
    }
    onClick.Invoke();
    return true;
}

void Button::OnPointerDown(const PointerEvent&) {
    if (!IsInteractableNow()) {
        return;
    }
    pressed_ = true;
    ApplyTint();
    onPress.Invoke();
}

void Button::OnPointerUp(const PointerEvent&) {
    // Remembered before clearing, so onRelease follows only a press still in force; an exit or a
    // disable in between cancels it.
    const bool was = pressed_;
    pressed_ = false;
    ApplyTint();
    if (was) {
        onRelease.Invoke();
    }
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

void Button::OnPointerExit(const PointerEvent&) {
    pressed_ = false;
    ApplyTint();
    onExit.Invoke();
}

void Button::ApplyTint() {
    if (Graphic* g = targetGraphic.get()) {
        // Disabled wins over pressed. Only the button's own flag counts here, so a CanvasGroup
        // lock leaves the tint alone.
        g->stateTint = !interactable_ ? disabledTint : pressed_ ? pressedTint : normalTint;
    }
}

void Button::HashState(StateHasher& hasher) const {
    hasher.Bool(interactable_).Bool(pressed_);
}

}  // namespace engine
