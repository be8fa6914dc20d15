// The lobby's play button: straight into the level for a new player, the recommended upgrade
// first when one is due, else the pre-level panel.

#include <algorithm>

#include "core/scene_controller.hpp"
#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/screens/screen_machine.hpp"
#include "screens/level/play_panel_state.hpp"
#include "screens/lobby/lobby_state.hpp"

namespace velmora {

void LobbyState::OnClickPlay() {
    engine::Engine& eng = engine();
    LevelDataController* levels = LevelDataController::Instance(eng);
    const DataController* data = DataController::Instance(eng);
    engine::ScreenMachine* sub = subStateMachine.get();
    if (!levels || !data || !data->gameData || !levels->currentLevel) {
        return;
    }
    // A panel is already open over the hub (or opening): this press is a second one.
    if (sub && sub->currentIndex() != 0) {
        return;
    }
    const auto level = levels->currentLevel;
    if (levels->IsCompleted(level->chapter, level->id)) {
        engine::Log::Info("This is the end. Wait for more");
        return;
    }
    if (levels->GetCurrentTotalPassedLevel() < kDirectPlayLevels) {
        // The first levels are free: no panel, no boosts, no heart.
        levels->heartSpent = false;
        if (SceneController* scenes = SceneController::Instance(eng)) {
            scenes->LoadScene(PlayLevelSceneName(eng, *level), false, true, true);
        }
        return;
    }
    if (!sub) {
        return;
    }
    const HotelDataController* hotels = HotelDataController::Instance(eng);
    const auto recommended =
        hotels ? hotels->GetUpgradeProgress(level->chapter, level->id) : std::nullopt;
    if (recommended) {
        const int marker = recommended->first + recommended->second;
        const auto& seen = data->gameData->tutorialsData;
        if (std::find(seen.begin(), seen.end(), marker) == seen.end()) {
            sub->SwitchState("UpgradePanelState");
            return;
        }
    }
    sub->SwitchState("PlayPanelState");
}

}  // namespace velmora
