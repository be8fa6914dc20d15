/*
 * Turns button taps into SceneController::LoadScene calls and decides where the splash play button
 * leads. Three flags gate that button: waiting_ until the save is loaded, tapPending_ while
 * another change runs, used_ once its own change is accepted. Update polls for the end of the
 * first two and replays a kept tap through StartPlay. OnClickLoadScene passes by these flags and
 * relies on the controller's own refusal.
 */
#include "core/scene_loader.hpp"

#include "core/scene_controller.hpp"
#include "data/data_controller.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "online/game_services.hpp"

namespace velmora {

void SceneLoader::Start() {
    const DataController* data = DataController::Instance(engine());
    if (waitForSave && !(data && data->isLoaded())) {
        waiting_ = true;
        if (auto* button = gameObject().GetComponent<engine::Button>()) {
            button->SetInteractable(false);
        }
    }
}

void SceneLoader::Update() {
    if (tapPending_) {
        const SceneController* scenes = SceneController::Instance(engine());
        if (!waiting_ && !(scenes && scenes->isChanging())) {
            // Cleared before the call, since StartPlay may set it again.
            tapPending_ = false;
            StartPlay();
        }
    }
    if (!waiting_) {
        return;
    }
    const DataController* data = DataController::Instance(engine());
    if (data && data->isLoaded()) {
        waiting_ = false;
        if (auto* button = gameObject().GetComponent<engine::Button>(); button && !used_) {
            button->SetInteractable(true);
        }
    }
}

void SceneLoader::OnClickLoadScene(const std::string& sceneName) {
    if (SceneController* scenes = SceneController::Instance(engine())) {
        scenes->LoadScene(sceneName, saveData, false, false);
    }
}

void SceneLoader::OnClickSplashPlayBtn() {
    const engine::Button* button = gameObject().GetComponent<engine::Button>();
    // An object without a button does not block the tap; only a button that is present and
    // non-interactive does.
    if (used_ || waiting_ || tapPending_ || (button && !button->interactable())) {
        return;
    }
    StartPlay();
}

void SceneLoader::StartPlay() {
    engine::Button* button = gameObject().GetComponent<engine::Button>();
    SceneController* scenes = SceneController::Instance(engine());
    LevelDataController* levels = LevelDataController::Instance(engine());
    if (scenes && scenes->isChanging()) {
        // The change that brought the splash is still fading out its loading screen: the tap is
        // kept and honoured as soon as that change ends, never lost.
        tapPending_ = true;
        return;
    }
    if (!scenes || !levels) {
        engine::Log::Error(
            "SceneLoader: the play button was tapped before the game services exist");
        return;
    }
    bool changing = false;
    if (levels->IsCompleted(1, 1)) {
        changing = scenes->LoadScene(kLobbyScene, saveData, false, false);
    } else {
        // The level is chosen before the change is requested, so it is already in place when the
        // level's scene loads.
        levels->currentLevel = levels->GetLevelData(1, 1);
        changing = scenes->LoadScene(kFirstLevelScene, saveData, false, false);
        // A refused change must not be logged as a tutorial begun.
        if (changing) {
            engine().system<GameServices>().analytics().LogTutorialBegin();
        }
    }
    // After a refusal the button stays usable, so the player can tap again.
    if (changing) {
        used_ = true;
        if (button) {
            button->SetInteractable(false);
        }
    }
}

}  // namespace velmora
