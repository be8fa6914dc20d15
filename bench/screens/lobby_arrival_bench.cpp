// The lobby's arrival after a win: the settle step (the level marked passed, coins and heart
// paid, the save written) and the first steps of the arrival sequence, in the frame the player
// comes back to the lobby. It should cost well under 2 ms of that frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "common/bench_game.hpp"
#include "core/game.hpp"
#include "core/queue_popup_controller.hpp"
#include "core/scene_controller.hpp"
#include "data/data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "online/game_services.hpp"
#include "online/local_remote_config.hpp"
#include "screens/lobby/lobby_state.hpp"

namespace {

bool Settled(engine::Engine& eng, const std::string& name) {
    const engine::Scene* scene = eng.scenes().activeScene();
    const velmora::SceneController* scenes = velmora::SceneController::Instance(eng);
    return scene && scene->name() == name && scenes && !scenes->isChanging();
}

void BM_LobbyArrivalAfterWin(benchmark::State& state) {
    {
        bench::BenchGame booted("arrival-bench", 1);
        engine::Engine& eng = booted.eng();
        bool ready = eng.StepUntil([&eng] { return Settled(eng, "Splash"); }, 60 * 60);
        auto* data = velmora::DataController::Instance(eng);
        auto* levels = velmora::LevelDataController::Instance(eng);
        if (ready && data && levels) {
            // A player in the middle of the first hotel.
            for (int id = 1; id <= 6; ++id) {
                data->GetLevelById(1, id)->level = 1;
            }
            levels->InitCurrentLevel();
            ready = velmora::SceneController::Instance(eng)->LoadScene("Menu") &&
                    eng.StepUntil([&eng] { return Settled(eng, "Menu"); }, 60 * 60);
        }
        velmora::LobbyState* lobby = ready ? velmora::LobbyState::Find(eng) : nullptr;
        if (!lobby) {
            state.SkipWithError("the lobby did not come up");
        } else {
            eng.StepFrames(60 * 10);  // the first arrival's steps are over
            const auto won = levels->GetLevelData(1, 7);
            for (auto _ : state) {
                state.PauseTiming();
                // What the win screen leaves behind.
                data->GetLevelById(1, 7)->level = 0;
                data->gameData->heart = 3;
                levels->currentLevel = won;
                levels->latestPassLevel = won;
                levels->totalCoinGain = 180;
                levels->heartSpent = true;
                state.ResumeTiming();
                lobby->StartArrival();
                eng.StepFrames(1);  // the frame that writes the save
                state.PauseTiming();
                lobby->StopArrival();
                eng.StepFrames(60 * 4);  // the payment's animations and its placeholder
                if (auto* queue = velmora::QueuePopupController::Instance(eng)) {
                    for (const auto& popup : queue->queuePopups) {
                        if (engine::GameObject* object = popup.get()) {
                            eng.Destroy(object);
                        }
                    }
                }
                eng.StepFrames(2);
                state.ResumeTiming();
            }
            state.counters["coins"] = data->Coin();
        }
    }
}
BENCHMARK(BM_LobbyArrivalAfterWin)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
