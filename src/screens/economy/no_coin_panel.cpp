/*
 * Trades gems for a coin shortfall and then runs a stored callback. Spawn builds the layout,
 * stores the clamped amounts and has InitDisplay show them; OnClickPurchase works from the same
 * two amounts, so the price on the button is the price charged. Once purchased_ is set, both
 * button handlers return at once and the panel leaves through Deactivate, while an unpaid close
 * leaves through DestroyPanel. Spending goes through the currency bar when there is one and
 * straight to the player data otherwise.
 */
#include "screens/economy/no_coin_panel.hpp"

#include <stdexcept>

#include "data/data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/ui_layout.hpp"
#include "online/game_services.hpp"
#include "online/i_analytics_service.hpp"
#include "screens/economy/currency_state.hpp"
#include "screens/economy/energy.hpp"

namespace velmora {

namespace {

void LogSpend(engine::Engine& engine, const char* currency, const char* source,
              std::int64_t amount) {
    engine.system<GameServices>().analytics().LogEvent(
        analytics::kEventSpendVirtualCurrency,
        {{analytics::kParameterVirtualCurrencyName, std::string(currency)},
         {analytics::kParameterValue, amount},
         {analytics::kParameterItemName, std::string(source)}});
}

}  // namespace

std::int32_t NoCoinPanel::GemsForCoins(std::int32_t coinLack) {
    if (coinLack <= 0) {
        return 0;
    }
    // Adding kCoinsPerGem - 1 before the integer division rounds up: a lack of 1 or of exactly
    // kCoinsPerGem coins costs 1 gem, and one coin more costs 2.
    return (coinLack + energy::kCoinsPerGem - 1) / energy::kCoinsPerGem;
}

NoCoinPanel& NoCoinPanel::Spawn(engine::GameObject& parent, std::function<void()> upgrade,
                                std::int32_t coinLack, std::int32_t gemCost) {
    const auto layout = parent.engine().assets().Load(kLayout);
    if (!layout) {
        throw std::runtime_error(std::string("the no-coin panel layout ") + kLayout +
                                 " is missing");
    }
    engine::GameObject& object = parent.CreateChild("NoCoinPanel");
    engine::UiLayout::BuildInto(object, layout->text);
    // The layout is built first because Awake looks up its children by path. The amounts are set
    // after this line, so Awake fills in the fixed texts and InitDisplay, called last, the ones
    // that depend on the amounts.
    NoCoinPanel& panel = object.AddComponent<NoCoinPanel>();
    panel.upgrade_ = std::move(upgrade);
    panel.coinLack_ = coinLack < 0 ? 0 : coinLack;
    panel.gemCost_ = gemCost < 0 ? 0 : gemCost;
    panel.InitDisplay();
    return panel;
}

void NoCoinPanel::Awake() {
    LevelPanelState::Awake();
    OnClick("Window/PurchaseButton", &NoCoinPanel::OnClickPurchase);
    OnClick("Window/CloseButton", &NoCoinPanel::OnClickClose);
    SetText("Window/Title", Localized("not_enough_coin", "Not enough coins"));
    SetText("Window/Caption", Localized("coins_missing", "coins missing"));
}

void NoCoinPanel::InitDisplay() {
    const DataController* data = DataController::Instance(engine());
    SetText("Window/CoinNeedText", std::to_string(coinLack_));
    SetText("Window/CoinRealText", Localized("coins_you_have", "You have") + ": " +
                                       std::to_string(data ? data->Coin() : 0));
    SetText("Window/PurchaseButton/Label", std::to_string(gemsForCoins() + gemCost_));
    PlaySound(openClip);
    engine().system<GameServices>().analytics().LogEvent("upgrade_not_enough_coin");
}

void NoCoinPanel::OnClickPurchase() {
    if (purchased_ || closing()) {
        return;  // a second press while the first is paid for
    }
    DataController* data = DataController::Instance(engine());
    if (!data || !data->gameData) {
        return;
    }
    CurrencyState* bar = CurrencyState::Instance(engine());
    const std::int32_t gems = gemsForCoins();
    // Summed in 64 bits, so two large 32-bit prices cannot overflow. With 3 gems for the coins and
    // an upgrade price of 10, the player needs 13.
    const std::int64_t need = std::int64_t{gems} + gemCost_;
    if (data->Gem() < need) {
        lackedGems_ = true;
        if (bar) {
            bar->OnClickShop();
        }
        return;
    }
    purchased_ = true;
    lackedGems_ = false;
    // Read before the spending below, which empties the coins; the analytics event afterwards
    // still needs this figure.
    const std::int32_t coins = data->Coin();
    if (bar) {
        bar->DecreaseCoinEffect(coins);
        bar->DecreaseGemEffect(static_cast<std::int32_t>(need));
    } else {
        data->SetCoin(0);
        data->AddGem(-need);
    }
    engine().system<GameServices>().analytics().LogEvent("upgrade_nocoin");
    LogSpend(engine(), "coin", "upgrade_nocoin", coins);
    LogSpend(engine(), "gem", "upgrade_nocoin", gems);
    LogSpend(engine(), "gem", "upgrade_cost", gemCost_);
    if (upgrade_) {
        auto upgrade = std::move(upgrade_);
        // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
        // That happens before the call, so the member no longer holds the upgrade while it runs.
        upgrade_ = nullptr;
        upgrade();
    }
    CloseThen(&NoCoinPanel::Deactivate);
}

void NoCoinPanel::OnClickClose() {
    if (purchased_) {
        return;  // paid for: the panel goes by itself
    }
    CloseThen(&NoCoinPanel::DestroyPanel);
}

void NoCoinPanel::Deactivate() {
    gameObject().SetActive(false);
}

void NoCoinPanel::DestroyPanel() {
    engine().Destroy(&gameObject());
}

}  // namespace velmora
