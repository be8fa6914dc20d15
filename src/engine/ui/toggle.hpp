#pragma once

#include "engine/event/signal.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/pointer_event.hpp"

namespace engine {

// An on/off switch: a tap flips isOn while interactable. `graphic` (the check mark) is active
// exactly while the toggle is on.
//
// Renderer: nothing of its own; the check mark is an ordinary graphic that is shown or hidden.
class Toggle : public Component, public IPointerClickHandler {
public:
    void HashState(StateHasher& hasher) const override;
    Ref<Graphic> graphic;
    Signal<bool> onValueChanged;
    bool interactable = true;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool value);
    // Without raising onValueChanged (restoring a stored setting).
    void SetIsOnWithoutNotify(bool value);
    bool IsInteractableNow() const;

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void Awake() override;

private:
    void ShowGraphic();
    bool isOn_ = true;
};

}  // namespace engine
