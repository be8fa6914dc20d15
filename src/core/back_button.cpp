/*
 * Turns a back press into cancelling or closing one panel. While enabled, the component listens to
 * the application events; a press searches the persistent scene and then the other scenes, and the
 * last open panel met is the one acted on. HandleBack reports whether the key was used, which the
 * listener itself ignores.
 */
#include "core/back_button.hpp"

#include <vector>

#include "core/widgets/confirm_panel_controller.hpp"
#include "core/widgets/simple_panel.hpp"
#include "engine/app/application_events.hpp"
#include "engine/engine.hpp"
#include "online/game_services.hpp"

namespace velmora {
namespace {

// The panel drawn last is on top: later scenes, later siblings and deeper children draw later.
engine::Component* TopmostPanel(engine::Engine& engine) {
    engine::Component* top = nullptr;
    auto visit = [&](engine::Scene& scene) {
        for (auto& rootRef : scene.Roots()) {
            engine::GameObject* root = rootRef.get();
            if (!root) {
                continue;
            }
            for (auto* panel : root->GetComponentsInChildren<SimplePanel>()) {
                // A panel already closing is passed over, so a second press reaches the one
                // beneath it.
                if (panel->isActiveAndEnabled() && !panel->isClosing()) {
                    top = panel;
                }
            }
            // Searched after the plain panels, so within one root an open confirmation wins over
            // them wherever it sits.
            for (auto* confirm : root->GetComponentsInChildren<ConfirmPanelController>()) {
                if (confirm->isActiveAndEnabled() && !confirm->isAnswered()) {
                    top = confirm;
                }
            }
        }
    };
    visit(engine.scenes().persistentScene());
    for (auto& sceneRef : engine.scenes().Scenes()) {
        if (engine::Scene* scene = sceneRef.get()) {
            visit(*scene);
        }
    }
    return top;
}

}  // namespace

void BackButton::OnEnable() {
    backKey_ = engine().system<engine::ApplicationEvents>().onEvent.AddListener(
        [this](engine::ApplicationEvent event) {
            if (event == engine::ApplicationEvent::BackPressed) {
                HandleBack();
            }
        });
}

void BackButton::OnDisable() {
    // The listener captures a bare `this`, so it must not stay connected past the component's
    // life.
    backKey_.Disconnect();
}

bool BackButton::HandleBack() {
    // An advert covers everything: it takes the key itself, and nothing below may close.
    if (engine().system<GameServices>().ads().isShowing()) {
        return true;
    }
    engine::Component* top = TopmostPanel(engine());
    // With no panel open `top` is null, both casts give null and the key is reported unused.
    if (auto* confirm = dynamic_cast<ConfirmPanelController*>(top)) {
        confirm->OnClickCancel();
        return true;
    }
    if (auto* panel = dynamic_cast<SimplePanel*>(top)) {
        panel->Close();
        return true;
    }
    return false;
}

}  // namespace velmora
