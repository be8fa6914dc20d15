#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/i_message_handle.hpp"
#include "engine/event/connection.hpp"
#include "engine/math/vec.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/singleton.hpp"

namespace engine {
class GameObject;
class ScreenMachine;
class Text;
}  // namespace engine

namespace velmora {

class LobbyState;

// The currency bar at the top of the lobby and of the panels over it: the coin, gem and energy
// counters, the energy countdown and its "+" button, and the flying icons of gains and spends.
// A panel that opens shows the counters it wants with ChangeState(config, true) and restores the
// previous display with ReturnToPreviousState() when it closes (one return per saved change).
//
// Configurations are strings naming the panels to show: "CoinGemEnergyState" (lobby),
// "CoinGemState", "CoinState", "EnergyGemState" (refill panel), "GemState", "Gem" and "" (hide).
class CurrencyState : public engine::Singleton<CurrencyState>, public IMessageHandle {
public:
    static constexpr const char* kEmpty = "Empty";

    // Scene references, set by BuildCurrencyBar.
    engine::Ref<engine::GameObject> gemPanel, coinPanel, energyPanel;
    engine::Ref<engine::GameObject> buyEnergyBtn, plusIcon;
    engine::Ref<engine::Text> heartCount, heartCountDown, unlimitedHeartCountDown, coinCount,
        gemCount;
    engine::Ref<engine::GameObject> unlimitedHeartIcon, coinIcon, heartIcon, gemIcon;
    engine::Ref<LobbyState> lobbyState;  // when the bar lives in the lobby
    engine::Ref<engine::ScreenMachine> subStateMachine, sub2StateMachine;
    std::string increaseResourceClip = "coin_add";
    std::string rewardClip = "reward";

    // Shows exactly the panels whose names occur in `state`. With `saveToStack` the display shown
    // so far is pushed first (at once, so that a quick return pops the right entry).
    void ChangeState(const std::string& state, bool saveToStack);
    // Pops the last saved display and shows it; an empty stack shows the lobby's display.
    void ReturnToPreviousState();
    // "Gem", "Coin", "Energy" concatenated for each shown panel, or "Empty".
    std::string ActiveStates() const;
    const std::vector<std::string>& stateQueue() const { return stateQueue_; }
    void UpdateStatus();

    void OnClickBuyEnergy();
    // Hook: the shop belongs to the offers, which are not built; does nothing yet.
    void OnClickShop();

    // Display-only gain effects from a world position; the caller changes the stored value.
    void IncreaseCoinEffect(engine::Vec3 spawnPos, std::int32_t totalCoin);
    void IncreaseGemEffect(engine::Vec3 spawnPos, std::int32_t amount);
    void IncreaseHeartEffect(engine::Vec3 spawnPos, std::int32_t amount);
    void UnlimitedHeart(engine::Vec3 spawnPos);
    // Spend effects that also lower the stored balance (clamped at 0, saved).
    void DecreaseCoinEffect(std::int32_t amount);
    void DecreaseGemEffect(std::int32_t amount);

    void Handle(const Message& message) override;

protected:
    void OnRegistered() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::string> stateQueue_;
    engine::Connection subscription_;
};

// Builds the bar (layout "Scenes/Lobby/CurrencyBar") under `parent`, a UI element at the top of
// the screen, and returns it. `lobby` may be null (a scene other than the lobby).
CurrencyState& BuildCurrencyBar(engine::GameObject& parent, LobbyState* lobby);

}  // namespace velmora
