/*
 * Runs the currency bar: which of the coin, gem and energy panels show, the numbers and heart
 * timers in them, and what its buttons open. BuildCurrencyBar creates the layout, attaches the
 * component and wires the references that the other methods rely on. A display is a plain string
 * whose words switch panels on; ChangeState can push the current one on a stack, and
 * ReturnToPreviousState pops it. Coin and gem texts follow data-change messages, while hearts and
 * their countdowns are refreshed by a repeating routine. Both leave a number alone while its roll
 * count is above zero.
 */
#include "screens/economy/currency_state.hpp"

#include <cstdio>
#include <stdexcept>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "core/widgets/currency_bar_link.hpp"
#include "data/data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "screens/economy/energy.hpp"
#include "screens/economy/refill_energy_state.hpp"
#include "screens/lobby/lobby_state.hpp"

namespace velmora {

namespace {

// Holds all three words that Apply looks for, so it shows every panel.
constexpr const char* kLobbyDisplay = "CoinGemEnergyState";

// A substring match, so the order of the words and any suffix are irrelevant: "GemCoin" and
// "CoinGemEnergyState" both switch on gems and coins.
bool Contains(const std::string& state, const char* word) {
    return state.find(word) != std::string::npos;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) {
        o->SetActive(active);
    }
}

// Reads the object's own flag, so a panel still counts as shown while something above it is
// hidden. ActiveStates depends on that to save the right display.
bool IsActive(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.get();
    return o && o->activeSelf();
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.get()) {
        t->text = std::move(value);
    }
}

void SetActive(const engine::Ref<engine::Text>& text, bool active) {
    if (engine::Text* t = text.get()) {
        t->gameObject().SetActive(active);
    }
}

bool IsShown(const engine::Ref<engine::Text>& text) {
    const engine::Text* t = text.get();
    return t && t->gameObject().activeSelf();
}

// The screen machine under the canvas named `canvas` of the bar's scene ("SubCanvas" holds
// "SubStateMachine", "Sub2Canvas" holds "Sub2StateMachine").
engine::Ref<engine::ScreenMachine> FindMachine(const engine::GameObject& bar, const char* canvas,
                                               const char* machine) {
    engine::GameObject* root = bar.scene().Find(canvas);
    engine::GameObject* object = root ? root->FindChild(machine) : nullptr;
    auto* found = object ? object->GetComponent<engine::ScreenMachine>() : nullptr;
    return found ? engine::Ref<engine::ScreenMachine>(*found)
                 : engine::Ref<engine::ScreenMachine>();
}

// Fails while the bar is being built and names the path, since the helpers above skip empty
// references and a misnamed child would otherwise just never update.
engine::GameObject& Require(engine::GameObject& parent, const char* path) {
    engine::GameObject* object = parent.FindChild(path);
    if (!object) {
        throw std::runtime_error(std::string("the currency bar layout has no '") + path + "'");
    }
    return *object;
}

engine::Ref<engine::Text> TextAt(engine::GameObject& parent, const char* path) {
    auto* text = Require(parent, path).GetComponent<engine::Text>();
    if (!text) {
        throw std::runtime_error(std::string("the currency bar's '") + path + "' is not a text");
    }
    return engine::Ref<engine::Text>(*text);
}

}  // namespace

// Looks up only the machines that have not been set already. A scene without those canvases leaves
// them empty, and the button handlers check for that.
void CurrencyState::OnRegistered() {
    if (!subStateMachine) {
        subStateMachine = FindMachine(gameObject(), "SubCanvas", "SubStateMachine");
    }
    if (!sub2StateMachine) {
        sub2StateMachine = FindMachine(gameObject(), "Sub2Canvas", "Sub2StateMachine");
    }
    Apply("");
    // The stack starts with one "nothing shown" entry, so a return that comes before any saved
    // change hides the panels instead of reaching the warning path.
    stateQueue_.assign(1, kEmpty);
    InstallLink();
}

// Lets panels hide and restore the bar through the shared link without knowing this class. Hiding
// saves the current display, so each changeToEmpty should be paired with one returnToPrevious, or
// the stack drifts.
void CurrencyState::InstallLink() {
    auto& link = engine().system<CurrencyBarLink>();
    engine::Ref<CurrencyState> self(*this);
    link.changeToEmpty = [self] {
        if (CurrencyState* bar = self.get()) {
            bar->ChangeState("", true);
        }
    };
    link.returnToPrevious = [self] {
        if (CurrencyState* bar = self.get()) {
            bar->ReturnToPreviousState();
        }
    };
    linked_ = true;
}

void CurrencyState::OnDestroy() {
    // Only a bar that installed the callbacks clears them.
    if (linked_) {
        // The next scene's bar installs its own; until then the panels' calls do nothing.
        auto& link = engine().system<CurrencyBarLink>();
        link.changeToEmpty = nullptr;
        link.returnToPrevious = nullptr;
        linked_ = false;
    }
}

void CurrencyState::OnEnable() {
    // Enabling before registration does nothing, because the machines, the display stack and the
    // link are set up in OnRegistered.
    if (!isRegistered()) {
        return;
    }
    if (MessageManager* bus = MessageManager::instance(engine())) {
        subscription_ = bus->Subscribe(VekMessageType::OnDataChange, this);
    }
    // Catches up with balances that changed while the bar was disabled and not subscribed.
    UpdateStatus();
    if (unlimitedHeartIcon) {
        tick_ = StartRoutine(Tick(engine::Ref<CurrencyState>(*this)));
    }
}

void CurrencyState::OnDisable() {
    // Replacing the connection drops the subscription, so data changes reach the bar only while it
    // is enabled; OnEnable subscribes again.
    subscription_ = engine::Connection();
    tick_ = 0;  // the routine stops with the object
}

void CurrencyState::Handle(const Message& message) {
    if (message.type == VekMessageType::OnDataChange) {
        UpdateStatus();
    }
}

// With coins and gems showing, ChangeState("", true) pushes "GemCoin" and hides both; the next
// return pops it and shows them again. Without saving, that return goes back to whatever was saved
// earlier.
void CurrencyState::ChangeState(const std::string& state, bool saveToStack) {
    if (saveToStack) {
        // Must come before Apply, which changes the very flags that ActiveStates reads.
        stateQueue_.push_back(ActiveStates());
    }
    Apply(state);
}

void CurrencyState::ReturnToPreviousState() {
    if (stateQueue_.empty()) {
        engine::Log::Warn("currency bar: a return without a saved display");
        // With nothing saved, the lobby falls back to its full display and a bar without a lobby
        // shows no panels.
        Apply(lobbyState ? kLobbyDisplay : "");
        return;
    }
    // Copied before the pop, which destroys the element that back() refers to.
    const std::string previous = stateQueue_.back();
    stateQueue_.pop_back();
    Apply(previous);
}

void CurrencyState::Apply(const std::string& state) {
    const bool gem = Contains(state, "Gem");
    const bool coin = Contains(state, "Coin");
    const bool heart = Contains(state, "Energy");
    SetActive(gemPanel, gem);
    SetActive(coinPanel, coin);
    SetActive(energyPanel, heart);
    UpdateStatus();  // balances set without a data-change message show right away too
    // The lobby's own interface is tied to the bar: it is active when at least one panel shows and
    // inactive when none do.
    if (LobbyState* lobby = lobbyState.get()) {
        lobby->SetUIActive(gem || coin || heart);
    }
}

// Builds the string from the panels' actual flags, using the same words that Apply searches for,
// so a saved display can be passed straight back to it.
std::string CurrencyState::ActiveStates() const {
    std::string states;
    if (IsActive(gemPanel)) {
        states += "Gem";
    }
    if (IsActive(coinPanel)) {
        states += "Coin";
    }
    if (IsActive(energyPanel)) {
        states += "Energy";
    }
    return states.empty() ? kEmpty : states;
}

// Hearts are left out, as ReplenishEnergy writes them together with their timers. Before the game
// data is loaded, the texts keep what they show.
void CurrencyState::UpdateStatus() {
    const DataController* data = DataController::Instance(engine());
    if (!data || !data->gameData) {
        return;
    }
    // A counter that is rolling towards a gain shows the roll; it settles on the balance after.
    if (coinRolls_ == 0) {
        SetText(coinCount, std::to_string(data->Coin()));
    }
    if (gemRolls_ == 0) {
        SetText(gemCount, std::to_string(data->Gem()));
    }
}

// The reference is taken by value, so it lives in the coroutine for as long as the routine runs.
// The bar is looked up again after each wait, which ends the loop once it is gone. The wait uses
// real seconds, so hearts keep refilling on screen while play is frozen.
engine::Routine CurrencyState::Tick(engine::Ref<CurrencyState> self) {
    co_await engine::wait::NextFrame();
    while (CurrencyState* bar = self.get()) {
        bar->ReplenishEnergy();
        co_await engine::wait::RealSeconds(kTickSeconds);
    }
}

// Brings hearts and unlimited time up to the present, then redraws the energy panel from the
// result. The values are read after both updates, so the display does not lag a tick behind.
void CurrencyState::ReplenishEnergy() {
    DataController* data = DataController::Instance(engine());
    if (!data || !data->gameData) {
        return;
    }
    // One time stamp serves both updates and the countdown, so they cannot disagree about the
    // current moment.
    const double now = data->NowStamp();
    energy::TickHearts(*data, now);
    energy::RunDownUnlimited(*data, now);
    const std::int32_t hearts = data->Heart();
    const std::int32_t unlimited = data->UnlimitedHeartDuration();
    // Only the number waits for a roll; the timers and the buy button below are refreshed
    // regardless.
    if (heartRolls_ == 0) {
        SetText(heartCount, std::to_string(hearts));
    }
    SetActive(unlimitedHeartIcon, unlimited > 0);
    SetActive(unlimitedHeartCountDown, unlimited > 0);
    // Reads the flag set on the line before, so exactly one of the two countdowns shows. If the
    // unlimited text is missing, the ordinary one stays visible.
    SetActive(heartCountDown, !IsShown(unlimitedHeartCountDown));
    // Unlimited time takes priority over a low heart count: its countdown runs and buying is
    // hidden even with hearts below the cap.
    if (unlimited > 0) {
        SetText(unlimitedHeartCountDown, FormatCountdown(unlimited));
        SetActive(buyEnergyBtn, false);
    } else if (hearts < energy::kHeartCap) {
        SetText(heartCountDown, FormatCountdown(energy::SecondsToNextHeart(*data, now)));
        SetActive(buyEnergyBtn, !RefillPanelOpen());
    } else {
        SetText(heartCountDown, engine().system<engine::Localization>().Get("MAX", "MAX"));
        SetActive(buyEnergyBtn, false);
    }
}

// Minutes are not split into hours: 125 gives "02:05" and 3725 gives "62:05". Negative input shows
// "00:00". Even the largest 32-bit value needs only eight minute digits, well within the buffer.
std::string CurrencyState::FormatCountdown(std::int32_t seconds) {
    const std::int32_t s = seconds < 0 ? 0 : seconds;
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(s / 60),
                  static_cast<int>(s % 60));
    return text;
}

bool CurrencyState::RefillPanelOpen() const {
    const engine::ScreenMachine* machine = subStateMachine.get();
    return machine && machine->currentStateName() == kRefillState;
}

// Checks the same conditions as the button's visibility, because that is refreshed only once per
// tick and a press can arrive after the hearts have changed.
void CurrencyState::OnClickBuyEnergy() {
    const DataController* data = DataController::Instance(engine());
    if (!data || data->Heart() > energy::kHeartCap - 1 || data->UnlimitedHeartDuration() != 0) {
        return;
    }
    engine::ScreenMachine* machine = subStateMachine.get();
    if (!machine || machine->currentStateName() == kRefillState) {
        return;  // a second press while the panel is up
    }
    engine::GameObject* state = machine->gameObject().FindChild(kRefillState);
    auto* refill = state ? state->GetComponent<RefillEnergyState>() : nullptr;
    if (!refill) {
        engine::Log::Warn("currency bar: the lobby has no refill panel");
        return;
    }
    // Set before the switch, so the panel already knows where to return when it opens.
    refill->returnState = RefillEnergyState::kEmptyState;
    machine->SwitchState(kRefillState);
}

void CurrencyState::OnClickShop() {
    // The offers' shop is not built yet: its hook state on the upper machine stands in for it.
    if (engine::ScreenMachine* machine = sub2StateMachine.get()) {
        machine->SwitchState("ShopState");
    } else {
        engine::Log::Info("currency bar: no shop in this scene");
    }
}

// Attaches the bar to `parent` itself, so all paths are relative to it. A missing layout, child,
// text or button throws std::runtime_error. `lobby` may be null; Apply then has no lobby interface
// to switch.
CurrencyState& BuildCurrencyBar(engine::GameObject& parent, LobbyState* lobby) {
    const auto layout = parent.engine().assets().Load(CurrencyState::kLayout);
    if (!layout) {
        throw std::runtime_error(std::string("the currency bar layout ") + CurrencyState::kLayout +
                                 " is missing");
    }
    engine::UiLayout::BuildChildren(parent, layout->text);
    CurrencyState& bar = parent.AddComponent<CurrencyState>();
    bar.coinPanel = engine::Ref<engine::GameObject>(Require(parent, "CoinPanel"));
    bar.gemPanel = engine::Ref<engine::GameObject>(Require(parent, "GemPanel"));
    bar.energyPanel = engine::Ref<engine::GameObject>(Require(parent, "EnergyPanel"));
    bar.coinIcon = engine::Ref<engine::GameObject>(Require(parent, "CoinPanel/CoinIcon"));
    bar.gemIcon = engine::Ref<engine::GameObject>(Require(parent, "GemPanel/GemIcon"));
    bar.heartIcon = engine::Ref<engine::GameObject>(Require(parent, "EnergyPanel/HeartIcon"));
    bar.unlimitedHeartIcon =
        engine::Ref<engine::GameObject>(Require(parent, "EnergyPanel/UnlimitedHeartIcon"));
    bar.buyEnergyBtn =
        engine::Ref<engine::GameObject>(Require(parent, "EnergyPanel/BuyEnergyButton"));
    bar.plusIcon = engine::Ref<engine::GameObject>(Require(parent, "GemPanel/PlusIcon"));
    bar.coinCount = TextAt(parent, "CoinPanel/CoinCount");
    bar.gemCount = TextAt(parent, "GemPanel/GemCount");
    bar.heartCount = TextAt(parent, "EnergyPanel/HeartIcon/HeartCount");
    bar.heartCountDown = TextAt(parent, "EnergyPanel/HeartCountDown");
    bar.unlimitedHeartCountDown = TextAt(parent, "EnergyPanel/UnlimitedHeartCountDown");
    if (lobby) {
        bar.lobbyState = engine::Ref<LobbyState>(*lobby);
    }
    engine::Ref<CurrencyState> self(bar);
    // The lambda borrows `self` only while this function runs, but each listener keeps its own
    // copy and checks it before calling the method.
    auto bind = [&self](engine::GameObject& object, void (CurrencyState::*method)()) {
        auto* button = object.GetComponent<engine::Button>();
        if (!button) {
            throw std::runtime_error("the currency bar's '" + object.name() + "' is not a button");
        }
        // The button is a child of the bar, so the listener cannot outlive it.
        button->onClick
            .AddListener([self, method] {
                if (CurrencyState* live = self.get()) {
                    (live->*method)();
                }
            })
            .Release();
    };
    // Has to follow the assignments above, as both references are dereferenced here without a
    // check.
    bind(*bar.buyEnergyBtn, &CurrencyState::OnClickBuyEnergy);
    bind(*bar.plusIcon, &CurrencyState::OnClickShop);
    return bar;
}

}  // namespace velmora
