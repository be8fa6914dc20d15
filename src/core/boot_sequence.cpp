/*
 * Holds the game back until the remote configuration has an outcome or a deadline passes, then
 * requests the splash scene and creates the data controllers. Start launches a routine that looks
 * at the fetch status once a frame. The controllers share one persistent object, which is
 * activated only after they have been added and set up.
 */
#include "core/boot_sequence.hpp"

#include <exception>

#include "core/scene_controller.hpp"
#include "data/boost_data_controller.hpp"
#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data_controller.hpp"
#include "data/pass_helper_controller.hpp"
#include "data/player_classify_controller.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "level/game_event_manager.hpp"
#include "online/game_services.hpp"

namespace velmora {

void BootSequence::Start() {
    StartAsyncRoutine(Run());
}

bool BootSequence::RemoteConfigSettled() const {
    // A failed fetch counts as settled too, so it does not wait out the deadline.
    return engine().system<GameServices>().remoteConfig().fetchStatus() !=
           RemoteFetchStatus::Pending;
}

engine::Routine BootSequence::Run() {
    // Started at 10 s of real time, the wait gives up on the first frame at or after 14 s.
    const double deadline = time().realtimeSinceStartup() + kRemoteConfigTimeoutSeconds;
    while (!RemoteConfigSettled() && time().realtimeSinceStartup() < deadline) {
        co_await engine::wait::NextFrame();
    }
    if (!RemoteConfigSettled()) {
        engine::Log::Warn("Boot: no remote configuration after ", kRemoteConfigTimeoutSeconds,
                          " s; starting with the shipped documents");
    }
    // Records the request, not its success: it is set even when no scene controller exists.
    splashRequested_ = true;
    if (SceneController* scenes = SceneController::Instance(engine())) {
        scenes->LoadScene(kSplashScene);
    }
    StartDataControllers();
}

void BootSequence::StartDataControllers() {
    dataStarted_ = true;
    engine::Scene& persistent = engine().scenes().persistentScene();
    // Created inactive, so the controllers do not wake before SetActive(true) at the end.
    engine::GameObject& data = persistent.CreateRoot("DataControllers", false);
    data.AddComponent<HotelDataController>();
    data.AddComponent<LevelDataController>();
    BoostDataController& boosts = data.AddComponent<BoostDataController>();
    // The callback is kept by a persistent object and may outlive this component, so it captures
    // the engine and not `this`.
    engine::Engine* eng = &engine();
    boosts.SetLocalize([eng](const std::string& key, const std::string& fallback) {
        return eng->system<engine::Localization>().Get(key, fallback);
    });
    data.AddComponent<PlayerClassifyController>();
    data.AddComponent<PassHelperController>();
    data.AddComponent<DataController>();
    // After the save's owner, whose load runs the manager's step; the events are read before the
    // manager wakes, so that a first run starts each of them afresh.
    EventManager& events = data.AddComponent<EventManager>();
    if (auto document = engine().assets().Load(EventManager::kDocument)) {
        // A document that fails to parse must not stop the boot: the exception ends here and the
        // controllers are still activated.
        try {
            events.AddFromJson(document->text);
        } catch (const std::exception& error) {
            engine::Log::Error("Boot: ", error.what(), "; no tutorial events this run");
        }
    }
    data.SetActive(true);
}

}  // namespace velmora
