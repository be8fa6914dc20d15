#pragma once

#include <string>

#include "common/test_game.hpp"
#include "data/data_controller.hpp"
#include "engine/screens/screen_machine.hpp"
#include "screens/economy/currency_state.hpp"
#include "screens/economy/refill_energy_state.hpp"

namespace velmora::testing {

class ScriptedAds;

// The lobby's overlays as the currency bar sees them, on the shipped content: the panels' machine
// ("SubCanvas": EmptyState, PlayPanelState, RefillEnergyState), the bar ("CurrencyCanvas") and
// the shop's machine ("Sub2Canvas": EmptyState, ShopState), over the save and the bus. The bar
// shows the lobby's display once built.
class CurrencyTest : public EngineTest {
protected:
    // Loads the save; the player's record can then be set before BuildOverlays.
    void SetUp() override;
    void BuildOverlays();

    DataController& data() { return *DataController::Instance(eng()); }
    GameData& record() { return *data().gameData; }
    double now() { return data().NowStamp(); }
    CurrencyState& bar() { return *bar_; }
    RefillEnergyState& refill() { return *refill_; }
    engine::ScreenMachine& sub() { return *sub_; }
    engine::ScreenMachine& sub2() { return *sub2_; }
    ScriptedAds& ads() { return *ads_; }

    // Taps the middle of the element's rectangle on screen; returns whether a button took it.
    bool TapOn(engine::GameObject& element);
    bool TapOn(const std::string& path);  // under the scene's UI root
    engine::GameObject& Find(const std::string& path);
    std::string TextOf(const engine::Ref<engine::Text>& text) const;
    bool Shown(const engine::Ref<engine::GameObject>& object) const;
    bool Shown(const engine::Ref<engine::Text>& text) const;

    engine::GameObject* ui_ = nullptr;
    CurrencyState* bar_ = nullptr;
    RefillEnergyState* refill_ = nullptr;
    engine::ScreenMachine* sub_ = nullptr;
    engine::ScreenMachine* sub2_ = nullptr;
    ScriptedAds* ads_ = nullptr;
};

}  // namespace velmora::testing
