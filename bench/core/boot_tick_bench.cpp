// One frame of the booted game idling on the splash screen: what the player's machine pays every
// frame before play starts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/game.hpp"
#include "core/scene_controller.hpp"
#include "data/data_controller.hpp"
#include "engine/engine.hpp"
#include "online/game_services.hpp"
#include "online/local_remote_config.hpp"

namespace {

void BM_SplashSceneTick(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("velmora-boot-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        engine::EngineOptions options;
        options.headless = true;
        options.dataDir = dir;
        options.timeSource = std::make_shared<engine::ManualTimeSource>();
        options.seed = 1;
        velmora::Game game(options);
        engine::Engine& eng = game.engine();
        // Without a backend the remote configuration is unavailable, as on a machine offline.
        auto remote = std::make_unique<velmora::LocalRemoteConfig>();
        remote->SetFetchStatus(velmora::RemoteFetchStatus::Unavailable);
        eng.system<velmora::GameServices>().SetRemoteConfig(std::move(remote));
        game.Boot();
        const bool ready = eng.StepUntil(
            [&eng] {
                const engine::Scene* scene = eng.scenes().activeScene();
                const velmora::SceneController* scenes = velmora::SceneController::Instance(eng);
                const velmora::DataController* data = velmora::DataController::Instance(eng);
                return scene && scene->name() == "Splash" && scenes && !scenes->isChanging() &&
                       data && data->isLoaded();
            },
            60 * 60);
        if (!ready) {
            state.SkipWithError("the splash screen did not come up with the save loaded");
        } else {
            const std::int64_t before = eng.time().frameCount();
            for (auto _ : state) {
                eng.StepFrames(1);
            }
            state.counters["frames"] = static_cast<double>(eng.time().frameCount() - before);
            state.counters["scenes"] = static_cast<double>(eng.scenes().sceneCount());
            state.counters["roots"] = static_cast<double>(eng.scenes().activeScene()->rootCount());
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SplashSceneTick)->Unit(benchmark::kMicrosecond);

}  // namespace
