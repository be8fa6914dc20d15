/*
 * Fills the nodes of the lobby panels that only announce themselves, and of the shop state that
 * hands control straight back. A card's builder lays the shared layout into the node, adds the
 * panel and sets its title key with an English fallback; the panel then writes its texts whenever
 * it is enabled. Its close button ends in a switch to EmptyState, while the shop leaves through a
 * short routine.
 */
#include "screens/lobby/lobby_hook_states.hpp"

#include <stdexcept>
#include <string>

#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/ui/ui_layout.hpp"

namespace velmora {

namespace {

constexpr const char* kComingLayout = "Scenes/Lobby/ComingPanel";

void BuildComingCard(engine::GameObject& state) {
    const auto layout = state.engine().assets().Load(kComingLayout);
    if (!layout) {
        throw std::runtime_error(std::string("the lobby layout ") + kComingLayout + " is missing");
    }
    engine::UiLayout::BuildChildren(state, layout->text);
}

// The frame's wait lets the OnEnable call that started this return before the machine switches
// again. State, parent and machine are looked up after the wait, and a machine that has meanwhile
// moved to another state is left alone.
engine::Routine BackToFirstState(engine::Ref<engine::GameObject> state) {
    co_await engine::wait::NextFrame();
    engine::GameObject* object = state.get();
    engine::GameObject* parent = object ? object->parent() : nullptr;
    if (auto* machine = parent ? parent->GetComponent<engine::ScreenMachine>() : nullptr) {
        if (machine->currentState() == object) {
            machine->SwitchState(0);
        }
    }
}

}  // namespace

void ComingPanelState::Awake() {
    LevelPanelState::Awake();
    OnClick("Window/CloseButton", &ComingPanelState::OnClickClose);
}

void ComingPanelState::OnEnable() {
    LevelPanelState::OnEnable();
    SetText("Window/Title", Localized(titleKey, titleEnglish));
    SetText("Window/Body", Localized("coming_panel_body", "Coming in a later update."));
}

void ComingPanelState::OnClickClose() {
    CloseThen(&ComingPanelState::Closed);
}

void ComingPanelState::Closed() {
    Switch("EmptyState");
}

void ShopState::OnEnable() {
    // The offers' shop is not built yet: nothing to show, so the machine goes straight back.
    engine::Log::Info("lobby: the shop belongs to the offers, which are not built yet");
    StartRoutine(BackToFirstState(engine::Ref<engine::GameObject>(gameObject())));
}

SettingState& BuildSettingState(engine::GameObject& state) {
    // The card has to be in the node before the panel's Awake binds Window/CloseButton.
    BuildComingCard(state);
    auto& panel = state.AddComponent<SettingState>();
    panel.titleKey = "settings";
    panel.titleEnglish = "Settings";
    return panel;
}

FreeGemState& BuildFreeGemState(engine::GameObject& state) {
    BuildComingCard(state);
    auto& panel = state.AddComponent<FreeGemState>();
    panel.titleKey = "free_gems";
    panel.titleEnglish = "Free gems";
    return panel;
}

ShopState& BuildShopState(engine::GameObject& state) {
    return state.AddComponent<ShopState>();
}

}  // namespace velmora
