#pragma once

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "core/game.hpp"
#include "core/scene_controller.hpp"
#include "data/data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/scene/scene.hpp"
#include "engine/time/time_source.hpp"
#include "online/game_services.hpp"
#include "online/local_remote_config.hpp"

namespace bench {

// A whole game booted headless on the manual clock in a data folder of its own (removed with it),
// the remote configuration unavailable as it is without a backend: what every benchmark that
// measures the game itself starts from.
class BenchGame {
public:
    // `name` tells the benchmarks' folders apart; `seed` seeds the game's randomness.
    BenchGame(const std::string& name, std::uint64_t seed)
        : dir_(std::filesystem::temp_directory_path() /
               ("velmora-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
        engine::EngineOptions options;
        options.headless = true;
        options.dataDir = dir_;
        options.timeSource = std::make_shared<engine::ManualTimeSource>();
        options.seed = seed;
        game_ = std::make_unique<velmora::Game>(options);
        auto remote = std::make_unique<velmora::LocalRemoteConfig>();
        remote->SetFetchStatus(velmora::RemoteFetchStatus::Unavailable);
        game_->engine().system<velmora::GameServices>().SetRemoteConfig(std::move(remote));
        game_->Boot();
    }
    ~BenchGame() {
        game_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // Steps until the splash screen shows with the save loaded; false when it does not within a
    // minute of frames.
    bool StepToSplash() {
        engine::Engine& eng = game_->engine();
        return eng.StepUntil(
            [&eng] {
                const auto* data = velmora::DataController::Instance(eng);
                const auto* scenes = velmora::SceneController::Instance(eng);
                const engine::Scene* scene = eng.scenes().activeScene();
                return data && data->isLoaded() && scenes && !scenes->isChanging() && scene &&
                       scene->name() == "Splash";
            },
            60 * 60);
    }

    velmora::Game& game() { return *game_; }
    engine::Engine& eng() { return game_->engine(); }

private:
    std::filesystem::path dir_;
    std::unique_ptr<velmora::Game> game_;
};

}  // namespace bench
