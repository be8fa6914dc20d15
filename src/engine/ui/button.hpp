#pragma once

#include "engine/event/signal.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/pointer_event.hpp"

namespace engine {

// A pressable UI element. A tap (press then release over the button) invokes onClick while the
// button is interactable, active and not locked by a CanvasGroup.
//
// Renderer: nothing of its own; it tints its targetGraphic (by default the Graphic on its own
// object) through Graphic::stateTint: normalTint, pressedTint while held, disabledTint while not
// interactable.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerExitHandler {
public:
    void HashState(StateHasher& hasher) const override;
    Signal<> onClick;
    // Raised on press, release and exit, for effects such as ButtonEffect.
    Signal<> onPress;
    Signal<> onRelease;
    Signal<> onExit;

    Ref<Graphic> targetGraphic;
    Color normalTint = Color::White();
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // interactable, active and enabled, and every CanvasGroup above interactable.
    bool IsInteractableNow() const;
    bool isPressed() const { return pressed_; }

    // Acts as a tap would: invokes onClick when IsInteractableNow(). Returns whether it did.
    bool Click();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyTint();

    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine
