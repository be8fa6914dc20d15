#include "core/widgets/button_effect.hpp"

#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace velmora {

void ButtonEffect::Awake() {
    engine::Button* found = gameObject().GetComponentInParent<engine::Button>();
    if (!found) {
        engine::Log::Error("ButtonEffect on '", gameObject().name(),
                           "' has no button on its object or above it; it is switched off");
        SetEnabled(false);
        return;
    }
    button_ = engine::Ref<engine::Button>(found);
    if (hasCustomMaterial && (!gameObject().GetComponent<engine::Image>() || effects.size() < 2)) {
        engine::Log::Error("ButtonEffect on '", gameObject().name(),
                           "' needs an image and two materials for its custom look; switched off");
        hasCustomMaterial = false;
    }
    pressed_ = found->onPress.AddListener([this] { Press(); });
    released_ = found->onRelease.AddListener([this] { Release(); });
    exited_ = found->onExit.AddListener([this] { Release(); });
    clicked_ = found->onClick.AddListener([this] { Clicked(); });
}

void ButtonEffect::OnDisable() {
    Release();
    // A lock cut short by deactivation must not leave the button dead.
    if (engine::Button* b = button_.get(); b && holding_) {
        b->SetInteractable(true);
    }
    holding_ = false;
    locked_ = false;
}

void ButtonEffect::Press() {
    if (!IsEnable || !isActiveAndEnabled()) {
        return;
    }
    // The click that follows reaches this effect after every other listener of the button (added
    // before or since), so the lock sees whether one of them switched the button off for good.
    if (engine::Button* b = button_.get()) {
        clicked_ = b->onClick.AddListener([this] { Clicked(); });
    }
    if (shouldShrink) {
        transform().SetLocalScale(shrinkRatio);
    }
    if (hasCustomMaterial) {
        gameObject().GetComponent<engine::Image>()->material = effects[1];
    }
}

void ButtonEffect::Release() {
    if (!IsEnable) {
        return;
    }
    if (shouldShrink) {
        transform().SetLocalScale({1, 1, 1});
    }
    if (hasCustomMaterial) {
        if (auto* image = gameObject().GetComponent<engine::Image>()) {
            image->material = effects[0];
        }
    }
}

void ButtonEffect::Clicked() {
    if (!IsEnable || !isActiveAndEnabled() || locked_) {
        return;
    }
    // Locked at the click itself: the window delivers every click queued since the last frame in
    // one frame, and a second one must find the button closed. A click that switched its own
    // button off (a one-time button) keeps it off: only the interactivity taken here is given back.
    locked_ = true;
    if (engine::Button* b = button_.get(); b && b->interactable()) {
        b->SetInteractable(false);
        holding_ = true;
    }
    StartRoutine(LockAfterClick());
}

engine::Routine ButtonEffect::LockAfterClick() {
    co_await engine::wait::RealSeconds(kLockSeconds);
    if (engine::Button* b = button_.get(); b && holding_) {
        b->SetInteractable(true);
    }
    holding_ = false;
    locked_ = false;
}

template <class Handler, class Fn>
void ButtonEffect::PassToScroll(Fn&& fn) {
    engine::GameObject* parent = gameObject().parent();
    if (!parent) {
        return;
    }
    if (engine::ScrollRect* scroll = parent->GetComponentInParent<engine::ScrollRect>()) {
        fn(static_cast<Handler&>(*scroll));
    }
}

void ButtonEffect::OnBeginDrag(const engine::PointerEvent& event) {
    PassToScroll<engine::IBeginDragHandler>(
        [&](engine::IBeginDragHandler& h) { h.OnBeginDrag(event); });
}

void ButtonEffect::OnDrag(const engine::PointerEvent& event) {
    PassToScroll<engine::IDragHandler>([&](engine::IDragHandler& h) { h.OnDrag(event); });
}

void ButtonEffect::OnEndDrag(const engine::PointerEvent& event) {
    PassToScroll<engine::IEndDragHandler>([&](engine::IEndDragHandler& h) { h.OnEndDrag(event); });
}

void ButtonEffect::OnScroll(const engine::PointerEvent& event) {
    PassToScroll<engine::IScrollHandler>([&](engine::IScrollHandler& h) { h.OnScroll(event); });
}

}  // namespace velmora
