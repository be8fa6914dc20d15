/*
 * Runs a scene change as a checked request followed by a routine spread over many frames.
 * LoadScene turns a request away or accepts it, saving if asked, announcing the change on the
 * message bus and starting ChangeScene. That routine swaps the scenes beneath the loading scene
 * and reports to the bar through Show: unloading fills 0 to 0.5, loading 0.5 to 1. changing_ spans
 * the whole swap and is what keeps a second one out.
 */
#include "core/scene_controller.hpp"

#include <algorithm>

#include "core/load_scene_controller.hpp"
#include "core/message_manager.hpp"
#include "core/scene_builders.hpp"
#include "data/data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/async_scene_loader.hpp"

namespace velmora {

namespace {

// The bar's first phase grows by at most this much a frame while the old scene goes.
constexpr float kUnloadStep = 0.06f;
// Load progress at which the new scene may activate.
constexpr float kActivateAt = 0.9f;

}  // namespace

bool SceneController::LoadScene(const std::string& sceneName, bool saveData,
                                bool /*isCurrentAddressable*/, bool /*isNextAddressable*/) {
    if (changing_) {
        engine::Log::Warn("SceneController: change to '", sceneName,
                          "' refused: a scene change is already running");
        return false;
    }
    auto& loader = engine().system<engine::AsyncSceneLoader>();
    // Every change goes through here, so the game's own scenes and levels the catalogue does not
    // have are refused for every caller, not only for the driver.
    if (const std::string refusal = WhyNotLoadableByName(engine(), sceneName); !refusal.empty()) {
        engine::Log::Error("SceneController: ", refusal);
        return false;
    }
    if (!loader.HasBuilder(kLoadingScene)) {
        engine::Log::Error("SceneController: no loading screen to change '", sceneName, "' with");
        return false;
    }
    // Saving waits until the checks above have passed, so a refused request writes nothing.
    if (saveData) {
        if (DataController* data = DataController::Instance(engine()); data && data->isLoaded()) {
            data->SaveData();
        }
    }
    // Set before the message goes out, so a listener that asks for another change during
    // SendMessage is refused.
    changing_ = true;
    // Show only raises this value; left at 1 from the last change, the bar would start full.
    shown_ = 0;
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->SendMessage(Message(VekMessageType::OnChangeScene));
    }
    StartAsyncRoutine(ChangeScene(sceneName));
    return true;
}

void SceneController::Show(LoadSceneController* loading, float progress) {
    // The bar only ever grows.
    shown_ = std::max(shown_, std::clamp(progress, 0.0f, 1.0f));
    if (loading) {
        loading->UpdateLoadingBar(shown_);
    }
}

// The name is taken by value because the routine outlives the LoadScene call, and the caller's
// string may be gone after the first wait.
engine::Routine SceneController::ChangeScene(std::string sceneName) {
    auto& loader = engine().system<engine::AsyncSceneLoader>();
    auto& scenes = engine().scenes();
    const engine::Scene* active = scenes.activeScene();
    const std::string previous = active ? active->name() : std::string();

    auto loadingOp = loader.LoadSceneAsync(kLoadingScene);
    while (!loadingOp->isDone()) {
        co_await engine::wait::NextFrame();
    }
    // Stays empty when the loading scene has no controller; the change then runs without a bar,
    // though shown_ still advances.
    engine::Ref<LoadSceneController> loading;
    if (engine::Scene* loadingScene = scenes.GetScene(kLoadingScene)) {
        for (const auto& root : loadingScene->Roots()) {
            if (root) {
                if (auto* c = root->GetComponentInChildren<LoadSceneController>(true)) {
                    loading = engine::Ref<LoadSceneController>(c);
                    break;
                }
            }
        }
    }
    co_await engine::wait::RealSeconds(0.4);

    if (!previous.empty() && previous != kLoadingScene) {
        auto unloadOp = loader.UnloadSceneAsync(previous);
        co_await engine::wait::RealSeconds(0.1);
        float p = 0;
        // Ends when the unload is done or the bar reaches half. At an unload progress of 0.3 the
        // target is 0.15, so p goes 0.06, 0.12, 0.15 over three frames.
        while (!unloadOp->isDone() && p < 0.5f) {
            p = std::min(p + kUnloadStep, unloadOp->progress() * 0.5f);
            Show(loading.get(), p);
            co_await engine::wait::NextFrame();
        }
    }

    auto loadOp = loader.LoadSceneAsync(sceneName);
    loadOp->allowSceneActivation = false;
    co_await engine::wait::RealSeconds(0.1);
    while (true) {
        if (loadOp->progress() >= kActivateAt) {
            loadOp->allowSceneActivation = true;
        }
        if (loadOp->isDone()) {
            break;
        }
        Show(loading.get(), loadOp->progress() * 0.5f + 0.5f);
        co_await engine::wait::NextFrame();
    }
    if (engine::Scene* next = scenes.GetScene(sceneName)) {
        scenes.SetActiveScene(*next);
    }
    // The loop leaves before showing a finished load, so the full bar is set here.
    Show(loading.get(), 1);
    if (LoadSceneController* l = loading.get()) {
        l->FadeOut();
    }
    co_await engine::wait::RealSeconds(0.5);
    auto unloadLoading = loader.UnloadSceneAsync(kLoadingScene);
    while (!unloadLoading->isDone()) {
        co_await engine::wait::NextFrame();
    }
    // Cleared only once the loading scene is gone, or a new change could load it again while it is
    // still unloading.
    changing_ = false;
    ++completed_;
    engine::Log::Info("SceneController: '", sceneName, "' is the active scene");
}

}  // namespace velmora
