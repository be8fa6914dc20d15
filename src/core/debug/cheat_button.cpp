/*
 * Carries out test shortcuts on the live game data. Commands that move the player or wipe progress
 * finish by loading the lobby, while those that change gems or items stay in the scene and
 * announce the change on the message bus. Objective, tutorial and scene loading are reached
 * through callbacks that may be unset, and the controllers may be absent too, so these are tested
 * before use.
 */
#include "core/debug/cheat_button.hpp"

#include <filesystem>
#include <system_error>

#include "core/message_manager.hpp"
#include "core/scene_loader.hpp"
#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "online/game_services.hpp"

namespace velmora {

bool CheatButton::IsAvailable() const {
    return engine().system<GameServices>().isTester();
}

void CheatButton::OnClickReachObjective() {
    if (reachObjective_) {
        reachObjective_();
    } else {
        engine::Log::Warn("cheat: no level is being played");
    }
}

bool CheatButton::OnClickGoToLevel(int hotel, int level) {
    DataController* data = DataController::Instance(engine());
    LevelDataController* levels = LevelDataController::Instance(engine());
    if (!data || !data->gameData || !levels) {
        return false;
    }
    // Looked up before any state is touched, so an unknown level leaves the progress as it was.
    LevelDataController::LevelPtr target = levels->GetLevelData(hotel, level);
    if (!target) {
        engine::Log::Warn("cheat: there is no level ", level, " of hotel ", hotel);
        return false;
    }
    // Rewrites the whole progress, not just the target. For level 3 of hotel 2, all of hotel 1 and
    // levels 1 and 2 of hotel 2 get 1; level 3 and everything after it drop to 0, even if finished
    // before.
    for (LevelState& state : data->gameData->levels) {
        const bool earlier =
            state.chapterId < hotel || (state.chapterId == hotel && state.id < level);
        state.level = earlier ? 1 : 0;
    }
    levels->currentLevel = target;
    data->SaveData();
    LoadLobby();
    return true;
}

void CheatButton::OnClickAddGems(int amount) {
    if (DataController* data = DataController::Instance(engine())) {
        data->AddGem(amount);
        PublishDataChange();
    }
}

// Clears the settings first, then the files, then the data in memory. The files go before
// SaveData, so that what it writes is not swept away with them.
void CheatButton::OnClickResetData() {
    DataController* data = DataController::Instance(engine());
    engine().settings().DeleteAll();
    std::error_code ec;
    const std::filesystem::path folder = engine().paths().persistentDataPath;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception. Subfolders are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".dat") {
            std::filesystem::remove(entry.path(), ec);
        }
    }
    if (data) {
        data->ResetData();
        data->SaveData();
    }
    if (resetTutorialEvents_) {
        resetTutorialEvents_();
    }
    LoadLobby();
}

void CheatButton::OnClickAllItemsToLevel1() {
    DataController* data = DataController::Instance(engine());
    if (!data || !data->gameData) {
        return;
    }
    for (ItemState& item : data->gameData->items) {
        data->SetItemLevel(item.id, 1);
    }
    data->SaveData();
    PublishDataChange();
}

void CheatButton::OnClickAllItemsToMax() {
    DataController* data = DataController::Instance(engine());
    const HotelDataController* hotels = HotelDataController::Instance(engine());
    if (!data || !data->gameData || !hotels) {
        return;
    }
    for (ItemState& item : data->gameData->items) {
        // Each item goes to its own maximum; one the catalogue does not know keeps its level.
        if (const ItemData* catalogue = hotels->GetItemDataById(item.id)) {
            data->SetItemLevel(item.id, catalogue->MaxLevel());
        }
    }
    data->SaveData();
    PublishDataChange();
}

// Callers have applied their changes by now, so without a loader only the scene change is skipped.
void CheatButton::LoadLobby() {
    if (loadScene_) {
        loadScene_(SceneLoader::kLobbyScene);
    } else {
        engine::Log::Warn("cheat: no scene loader installed, staying in this scene");
    }
}

void CheatButton::PublishDataChange() {
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->SendMessage(Message(VekMessageType::OnDataChange));
    }
}

}  // namespace velmora
