#pragma once

#include <string>

#include "screens/level/level_screen_states.hpp"

namespace velmora {

// Panels of the lobby whose subsystems are not built yet. The settings screen and the free gems
// for adverts show a plain "coming" card with a close button that returns the secondary machine
// to its first state; the offers' shop shows nothing and closes itself at once.
class ComingPanelState : public LevelPanelState {
public:
    std::string titleKey, titleEnglish;  // the card's title

    void OnClickClose();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Closed();
};

// The settings screen: not built yet (sound switches, language, the new-version notice live
// there); a "coming" card until then.
class SettingState : public ComingPanelState {
public:
    // Hook: the settings screen would ask the store; no newer version is ever known yet.
    static bool HasNewerVersion() { return false; }
};

// Free gems for watching adverts: not built yet; a "coming" card until then.
class FreeGemState : public ComingPanelState {};

// The offers' shop on the shop machine: the offers subsystem is not built, so the state hands the
// machine straight back to its first state.
class ShopState : public engine::Component {
protected:
    void OnEnable() override;
};

// Fill the hook states' nodes (the two cards from "Scenes/Lobby/ComingPanel").
SettingState& BuildSettingState(engine::GameObject& state);
FreeGemState& BuildFreeGemState(engine::GameObject& state);
ShopState& BuildShopState(engine::GameObject& state);

}  // namespace velmora
