/*
 * Holds a toggle's on/off value and keeps its check mark in step; both setters update the mark,
 * and one of them also raises the signal.
 */
#include "engine/ui/toggle.hpp"

#include "engine/automation/state_hasher.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas_group.hpp"

namespace engine {

void Toggle::Awake() {
    ShowGraphic();
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn_) {
        return;
    }
    // The value and the mark are updated before the signal, so a listener reading isOn() sees the
    // new state.
    isOn_ = value;
    ShowGraphic();
    onValueChanged.Invoke(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    ShowGraphic();
}

bool Toggle::IsInteractableNow() const {
    return interactable && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractableNow()) {
        SetIsOn(!isOn_);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) {
        g->gameObject().SetActive(isOn_);
    }
}

void Toggle::HashState(StateHasher& hasher) const {
    hasher.Bool(isOn_).Bool(interactable);
}

}  // namespace engine
