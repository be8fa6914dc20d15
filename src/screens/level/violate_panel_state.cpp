/*
 * Works out why play stopped and shows it each time the panel opens. OnEnable gets one reason
 * number from ReasonOf, and that number picks the text key, the English fallback and the sprite,
 * so all three must keep the same order.
 */
#include "screens/level/violate_panel_state.hpp"

#include "engine/anim/animator.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"
#include "level/customer_factory.hpp"
#include "level/game_controller.hpp"

namespace velmora {

namespace {

constexpr std::array<const char*, ViolatePanelState::kReasons> kReasonEnglish = {
    "A guest left the line", "An item was thrown away", "A guest was left unserved", "Time is up!",
    "All guests are gone"};

// Anything out of range becomes reason 0, which keeps the table reads in bounds.
std::size_t ReasonIndex(int reason) {
    return reason >= 0 && reason < ViolatePanelState::kReasons ? static_cast<std::size_t>(reason)
                                                               : 0;
}

}  // namespace

// The order decides when several causes hold: guests all done wins over time up, and time up over
// a broken condition. A violatedId outside 0 to kReasonTimeUp - 1 gives 0, so it cannot pass for
// one of the later reasons.
int ViolatePanelState::ReasonOf(GameController& controller) {
    const CustomerFactory* factory = CustomerFactory::Instance(controller.engine());
    if (factory && factory->totalCompletedCustomer >= controller.TotalCustomers()) {
        return kReasonAllGuests;
    }
    if (controller.RemainMicros() <= 0) {
        return kReasonTimeUp;
    }
    if (controller.IsConditionViolate() && controller.violatedId >= 0 &&
        controller.violatedId < kReasonTimeUp) {
        return controller.violatedId;
    }
    return 0;
}

// Reason 2 gives "violate_panel_2"; -1 gives "violate_panel_0".
std::string ViolatePanelState::ReasonKey(int reason) {
    return "violate_panel_" + std::to_string(ReasonIndex(reason));
}

std::string ViolatePanelState::ReasonText(engine::Engine& engine, int reason) {
    return engine.system<engine::Localization>().Get(ReasonKey(reason),
                                                     kReasonEnglish[ReasonIndex(reason)]);
}

// Without a loop reason 0 is shown; a missing icon or animator is skipped.
void ViolatePanelState::OnEnable() {
    GameController* loop = controller();
    reason_ = loop ? ReasonOf(*loop) : 0;
    SetText("Window/Title", Localized("violate_title", "Play has stopped"));
    SetText("Window/Reason", ReasonText(engine(), reason_));
    if (engine::GameObject* icon = gameObject().FindChild("Window/Icon")) {
        if (auto* image = icon->GetComponent<engine::Image>()) {
            image->sprite = kReasonSprites[ReasonIndex(reason_)];
        }
    }
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
        animator->Play("Appear");
    }
}

}  // namespace velmora
