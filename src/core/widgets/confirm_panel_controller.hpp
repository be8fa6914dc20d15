#pragma once

#include <functional>

#include "engine/anim/animator.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/game_object.hpp"

namespace velmora {

// A yes/no dialog: appears with "Appear"; confirm or cancel runs its action once, plays
// "Disappear" and destroys the dialog 0.25 s of real time later.
class ConfirmPanelController : public engine::Component {
public:
    static constexpr double kDestroyDelaySeconds = 0.25;

    engine::Ref<engine::Animator> animator;
    std::function<void()> onConfirm;
    std::function<void()> onCancel;

    void OnClickConfirm();
    void OnClickCancel();
    // Confirmed or cancelled already (it is on its way out).
    bool isAnswered() const { return closing_; }

protected:
    void OnEnable() override;

private:
    void Finish(const std::function<void()>& action);
    engine::Routine DestroyLater();
    bool closing_ = false;
};

}  // namespace velmora
