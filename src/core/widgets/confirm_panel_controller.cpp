/*
 * Funnels both answers of a dialog into one path: the first sets a flag, runs its action, starts
 * the closing animation and schedules destruction, while later ones return early.
 */
#include "core/widgets/confirm_panel_controller.hpp"

#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"

namespace velmora {

void ConfirmPanelController::OnEnable() {
    if (engine::Animator* a = animator.get()) {
        a->Play("Appear");
    }
}

void ConfirmPanelController::OnClickConfirm() {
    Finish(onConfirm);
}

void ConfirmPanelController::OnClickCancel() {
    Finish(onCancel);
}

void ConfirmPanelController::Finish(const std::function<void()>& action) {
    // One answer per dialog: a second tap while it closes does nothing.
    if (closing_) {
        return;
    }
    // Set before the action runs, so an action that calls back into confirm or cancel cannot
    // answer a second time.
    closing_ = true;
    if (action) {
        action();
    }
    if (engine::Animator* a = animator.get()) {
        a->Play("Disappear");
    }
    StartAsyncRoutine(DestroyLater());
}

engine::Routine ConfirmPanelController::DestroyLater() {
    co_await engine::wait::RealSeconds(kDestroyDelaySeconds);
    engine().Destroy(&gameObject());
}

}  // namespace velmora
