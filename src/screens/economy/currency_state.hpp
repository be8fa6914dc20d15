#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/i_message_handle.hpp"
#include "engine/event/connection.hpp"
#include "engine/math/vec.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/singleton.hpp"
#include "engine/tween/ease.hpp"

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
    static constexpr const char* kLayout = "Scenes/Lobby/CurrencyBar";
    static constexpr double kTickSeconds = 1;         // real time between energy passes
    static constexpr int kCoinProps = 5;              // flying coins of any coin gain
    static constexpr int kMaxGemProps = 5;            // flying gems of a gem gain, at most
    static constexpr int kUnlimitedProps = 10;        // flying hearts of unlimited energy
    static constexpr float kPropSpread = 90;          // world units (reference pixels) each way
    static constexpr double kPropSeconds = 0.5;       // first leg of the first prop, real time
    static constexpr double kPropStepSeconds = 0.06;  // added per later prop
    static constexpr double kRollSeconds = 1;         // a counter's roll, real time
    static constexpr double kBurstSeconds = 2;        // the landing burst's life, real time
    static constexpr const char* kRefillState = "RefillEnergyState";

    // Scene references, set by BuildCurrencyBar.
    engine::Ref<engine::GameObject> gemPanel, coinPanel, energyPanel;
    engine::Ref<engine::GameObject> buyEnergyBtn, plusIcon;
    engine::Ref<engine::Text> heartCount, heartCountDown, unlimitedHeartCountDown, coinCount,
        gemCount;
    engine::Ref<engine::GameObject> unlimitedHeartIcon, coinIcon, heartIcon, gemIcon;
    engine::Ref<LobbyState> lobbyState;  // when the bar lives in the lobby
    engine::Ref<engine::ScreenMachine> subStateMachine, sub2StateMachine;
    // Sprites of the flying icons and of the burst where one lands.
    std::string coinProp = "icon_coin", gemProp = "icon_gem", heartProp = "icon_heart",
                heartUnlimitedProp = "icon_heart_unlimited", coinAddEffect = "currency_burst";
    std::string increaseResourceClip = "coin";  // clips of content/Audio/clips.json
    std::string rewardClip = "coin_collect_many";

    // Shows exactly the panels whose names occur in `state`. With `saveToStack` the display shown
    // so far is pushed first (at once, so that a quick return pops the right entry).
    void ChangeState(const std::string& state, bool saveToStack);
    // Pops the last saved display and shows it; an empty stack shows the lobby's display.
    void ReturnToPreviousState();
    // "Gem", "Coin", "Energy" concatenated for each shown panel, or "Empty".
    std::string ActiveStates() const;
    const std::vector<std::string>& stateQueue() const { return stateQueue_; }
    void UpdateStatus();

    // One pass of the energy tick (run every kTickSeconds of real time while the bar is
    // active): hearts credited by the energy rules, unlimited time charged, the countdown, the
    // unlimited badge and the "+" button.
    void ReplenishEnergy();
    // Minutes and seconds as "{0:D2}:{1:D2}", minutes not wrapped into hours (7200 s: "120:00");
    // negative seconds show as 0.
    static std::string FormatCountdown(std::int32_t seconds);

    // Opens the refill panel (coming back to the bare lobby on its close) when a heart is missing
    // and no unlimited energy runs; otherwise does nothing.
    void OnClickBuyEnergy();
    // Hook: the shop belongs to the offers, which are not built; does nothing yet.
    void OnClickShop();

    // Display-only gain effects from a world position; the caller changes the stored value. A
    // coin gain already `credited` (the lobby pays a win at once and shows it later) rolls the
    // counter up from the balance before it instead of past the balance.
    void IncreaseCoinEffect(engine::Vec3 spawnPos, std::int32_t totalCoin, bool credited = false);
    // Keeps the coin counter at the balance before a credited gain of `amount` until
    // IncreaseCoinEffect(..., credited = true) rolls it up (or the bar goes).
    void HoldCoinGain(std::int32_t amount);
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
    void OnDestroy() override;

private:
    void Apply(const std::string& state);
    void InstallLink();
    static engine::Routine Tick(engine::Ref<CurrencyState> self);
    bool RefillPanelOpen() const;
    // Flying icons (currency_effects.cpp).
    enum class Counter { Coin, Gem, Heart };
    struct PropFlight {
        double firstSeconds = 0;   // the first leg of prop 0
        double secondSeconds = 0;  // the second leg of prop 0
        double delaySeconds = 0;   // of the second leg, from the spawn; 0: the first leg's length
        engine::Ease firstEase = engine::Ease::OutStrong;
        engine::Ease secondEase = engine::Ease::InOutQuad;
        bool stepFirst = true;  // every leg but the unlimited heart's first grows per prop
        bool landingSound = false;
    };
    void SpawnProps(const char* sprite, int count, engine::Vec3 spawnPos,
                    const engine::Ref<engine::GameObject>& target, const PropFlight& flight);
    void Land(engine::GameObject& prop, const engine::Ref<engine::GameObject>& target, bool sound);
    // Rolls a counter from `from` to `to` over kRollSeconds after `delaySeconds`, then shows the
    // balance.
    void Roll(Counter counter, std::int64_t from, std::int64_t to, double delaySeconds);
    engine::Ref<engine::Text>& CounterText(Counter counter);
    int& RollsOf(Counter counter);
    void ShowBalance(Counter counter);
    // The effects' layer over the bar's canvas, made on first use.
    engine::GameObject* EffectsLayer();
    // A world position in the effects layer's canvas units.
    engine::Vec2 CanvasPoint(engine::Vec3 world) const;
    engine::Vec2 IconPoint(const engine::Ref<engine::GameObject>& icon) const;

    std::vector<std::string> stateQueue_;
    engine::Connection subscription_;
    engine::RoutineId tick_ = 0;
    bool linked_ = false;  // this bar's actions are the ones in CurrencyBarLink
    int coinRolls_ = 0, gemRolls_ = 0, heartRolls_ = 0;  // rolls under way on each counter
    bool coinHeld_ = false;  // HoldCoinGain holds the coin counter (counted in coinRolls_)
    engine::Ref<engine::GameObject> effects_;
};

// Builds the bar (layout "Scenes/Lobby/CurrencyBar") under `parent`, a UI element at the top of
// the screen, and returns it. `lobby` may be null (a scene other than the lobby).
CurrencyState& BuildCurrencyBar(engine::GameObject& parent, LobbyState* lobby);

}  // namespace velmora
