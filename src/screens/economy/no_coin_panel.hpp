#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "screens/level/level_screen_states.hpp"

namespace engine {
class GameObject;
}

namespace velmora {

// The panel the upgrade screen opens when the player has the gems of an upgrade but not its
// coins: it offers the missing coins for gems (kCoinsPerGem coins a gem, rounded up). The
// purchase spends every coin held and the gems (the coins' price plus the upgrade's own gem
// price), then runs the upgrade once; a second press is ignored. Too few gems leads to the shop
// (not built yet) and spends nothing. Closing destroys the panel; a purchase deactivates it.
class NoCoinPanel : public LevelPanelState {
public:
    static constexpr const char* kLayout = "Scenes/Lobby/NoCoinPanel";

    std::string openClip = "popup_open";

    // Builds the panel (layout kLayout) under `parent`, fills it and opens it. `upgrade` runs
    // once, after the purchase has been paid; `coinLack` is the coins missing (above 0) and
    // `gemCost` the upgrade's own gem price.
    static NoCoinPanel& Spawn(engine::GameObject& parent, std::function<void()> upgrade,
                              std::int32_t coinLack, std::int32_t gemCost);

    // Gems asked for the missing coins: ceil(coinLack / kCoinsPerGem).
    static std::int32_t GemsForCoins(std::int32_t coinLack);

    void InitDisplay();
    void OnClickPurchase();
    void OnClickClose();

    // What the panel holds and shows, for tests and reports.
    std::int32_t coinLack() const { return coinLack_; }
    std::int32_t gemCost() const { return gemCost_; }
    std::int32_t gemsForCoins() const { return GemsForCoins(coinLack_); }
    bool purchased() const { return purchased_; }
    // The last purchase refused for want of gems (the shop would open here).
    bool lackedGems() const { return lackedGems_; }

protected:
    void Awake() override;

private:
    void Deactivate();
    void DestroyPanel();

    std::function<void()> upgrade_;
    std::int32_t coinLack_ = 0;
    std::int32_t gemCost_ = 0;
    bool purchased_ = false;
    bool lackedGems_ = false;
};

}  // namespace velmora
