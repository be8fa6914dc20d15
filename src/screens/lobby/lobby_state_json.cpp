/*
 * Gathers a snapshot of the running lobby into one ordered JSON object and returns it as text. The
 * lobby is looked up first, and without one the answer is an empty string. After that, each
 * controller asked for may be missing; a default such as 0, an empty string or null then takes its
 * place, so the top-level keys stay the same. Two small helpers turn a game object and a screen
 * machine into values.
 */
#include "screens/lobby/lobby_state_json.hpp"

#include <nlohmann/json.hpp>

#include "core/queue_popup_controller.hpp"
#include "data/data_controller.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "screens/economy/currency_state.hpp"
#include "screens/lobby/lobby_effect.hpp"
#include "screens/lobby/lobby_state.hpp"
#include "screens/lobby/world_map_controller.hpp"

namespace velmora {

namespace {

using Json = nlohmann::ordered_json;

// Gives the centre of the object's screen rectangle as [x, y], or JSON null when the object has no
// RectTransform.
Json Screen(const engine::GameObject& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    if (!rect) {
        return nullptr;
    }
    const engine::Vec2 c = rect->ScreenRect().center();
    return Json::array({c.x, c.y});
}

std::string StateOf(const engine::Ref<engine::ScreenMachine>& machine) {
    const engine::ScreenMachine* m = machine.get();
    return m ? m->currentStateName() : "";
}

}  // namespace

std::string LobbyStateJson(engine::Engine& engine) {
    LobbyState* lobby = LobbyState::Find(engine);
    // A lobby that exists but is inactive or disabled is treated like a missing one.
    if (!lobby || !lobby->isActiveAndEnabled()) {
        return "";
    }
    Json s;
    const LevelDataController* levels = LevelDataController::Instance(engine);
    const DataController* data = DataController::Instance(engine);
    const WorldMapController* island =
        lobby->activeZone ? lobby->activeZone->GetComponent<WorldMapController>() : nullptr;
    // The hotel comes from the level data and the island from the object on show, so the two are
    // reported separately; 0 stands for a missing source.
    s["hotel"] = levels ? levels->worldIndex : 0;
    s["island"] = island ? island->worldId() : 0;
    if (levels && levels->currentLevel) {
        s["nextLevel"] = {{"hotel", levels->currentLevel->chapter},
                          {"level", levels->currentLevel->id},
                          {"difficulty", levels->currentLevel->difficulty}};
    } else {
        s["nextLevel"] = nullptr;
    }
    s["playActive"] = lobby->playActive();
    s["levelText"] = lobby->levelText ? lobby->levelText->text : "";
    s["passed"] = levels ? levels->GetCurrentTotalPassedLevel() : 0;
    s["hearts"] = data ? data->Heart() : 0;
    s["coins"] = data ? data->Coin() : 0;
    s["gems"] = data ? data->Gem() : 0;
    s["unlimitedSeconds"] = data ? data->UnlimitedHeartDuration() : 0;
    s["subState"] = StateOf(lobby->subStateMachine);
    s["shopState"] = StateOf(lobby->sub2StateMachine);
    s["fog"] = lobby->fogBusy();
    s["arrivalRunning"] = lobby->arrivalRunning();
    const QueuePopupController* queue = QueuePopupController::Instance(engine);
    // Without a queue the head is the text "null", not a JSON null as in nextLevel.
    s["queueHead"] = queue ? queue->ActiveElement() : "null";
    s["queueCount"] = queue ? queue->queueCount() : 0;
    const CurrencyState* bar = CurrencyState::Instance(engine);
    s["currencyBar"] = bar ? bar->ActiveStates() : "";
    const LobbyEffect* effect = lobby->lobbyEffect.get();
    s["progress"] = lobby->progressNumber ? lobby->progressNumber->text : "";
    s["flyingProps"] = effect ? effect->flyingProps() : 0;
    s["hint"] = static_cast<bool>(lobby->playHint);
    // Starts as an explicit array because a default Json is null and would print as null when no
    // button is shown.
    Json buttons = Json::array();
    const auto add = [&buttons](const engine::Ref<engine::GameObject>& button) {
        const engine::GameObject* b = button.get();
        if (b && b->activeInHierarchy()) {
            buttons.push_back({{"name", b->name()}, {"screen", Screen(*b)}});
        }
    };
    // Pointers keep the Refs from being copied into the list. `add` drops unset and inactive
    // buttons, so the array's length varies while its order follows this list.
    for (const auto* button :
         {&lobby->playBtn, &lobby->settingBtn, &lobby->shopIcon, &lobby->upgradeBtn,
          &lobby->switchWorldBtn, &lobby->freeGemBtn, &lobby->dressRoomIcon, &lobby->reputationBtn,
          &lobby->reputationNotiBtn, &lobby->houseAdsIcon, &lobby->leftSideArrowUp,
          &lobby->leftSideArrowDown}) {
        add(*button);
    }
    s["buttons"] = std::move(buttons);
    s["sideArrows"] = lobby->sideArrowsShown();
    return s.dump();
}

}  // namespace velmora
