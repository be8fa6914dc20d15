#pragma once

#include <vector>

#include "engine/event/connection.hpp"
#include "engine/routine/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/material.hpp"
#include "engine/ui/pointer_event.hpp"

namespace velmora {

// Press feedback for a button (its own, or the nearest one above it): shrinks while held and shows
// the pressed material, and from the click on locks the button for one second of real time so
// that a double tap acts once, even two taps in one frame (a button its click switched off stays
// off). Drags and scrolls that start on the button go to the enclosing scroll view, so lists
// scroll through their buttons.
class ButtonEffect : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler,
                     public engine::IScrollHandler {
public:
    static constexpr double kLockSeconds = 1.0;

    bool IsEnable = true;
    bool shouldShrink = false;
    engine::Vec3 shrinkRatio{0.9f, 0.9f, 1};
    bool hasCustomMaterial = false;
    std::vector<engine::Material> effects;  // [0] normal, [1] pressed

    engine::Button* button() const { return button_.get(); }

    void OnBeginDrag(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnEndDrag(const engine::PointerEvent& event) override;
    void OnScroll(const engine::PointerEvent& event) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Press();
    void Release();
    void Clicked();
    engine::Routine LockAfterClick();
    template <class Handler, class Fn>
    void PassToScroll(Fn&& fn);

    engine::Ref<engine::Button> button_;
    engine::Connection pressed_, released_, exited_, clicked_;
    bool locked_ = false;   // a click is being held off
    bool holding_ = false;  // the lock switched the button off and owes it back
};

}  // namespace velmora
