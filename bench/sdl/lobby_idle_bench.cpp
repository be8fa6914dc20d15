// What the lobby costs while the player only looks at it: a returning player's hub with nothing
// moving (full energy, the arrival over, no pop-up). One idle tick is what the window runs 60
// times a second when nothing changes: the game's frame and the picture's signature, which stays
// equal, so nothing is drawn. The redraw that an unchanged frame skips is measured beside it.
// The idle counter is the share of one core the idle lobby takes at 60 ticks a second
// (budget: under 3 %).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "common/bench_game.hpp"
#include "core/game.hpp"
#include "core/scene_controller.hpp"
#include "data/data_controller.hpp"
#include "data/level_state.hpp"
#include "engine/engine.hpp"
#include "engine/sdl/frame_signature.hpp"
#include "engine/sdl/offscreen_renderer.hpp"
#include "online/game_services.hpp"
#include "online/local_remote_config.hpp"
#include "screens/economy/daily_reward.hpp"
#include "screens/lobby/lobby_state.hpp"

namespace {

class IdleLobby {
public:
    IdleLobby(int width, int height) : game_("lobby-idle-bench-" + std::to_string(width), 5) {
        renderer_ = std::make_unique<engine::sdl::OffscreenRenderer>(game_.eng(), width, height);
        error_ = Prepare();
    }
    ~IdleLobby() { renderer_.reset(); }

    const std::string& error() const { return error_; }
    engine::Engine& eng() { return game_.eng(); }
    engine::sdl::OffscreenRenderer& renderer() { return *renderer_; }

private:
    std::string Prepare() {
        if (!renderer_->ok()) {
            return "no offscreen renderer: " + renderer_->error();
        }
        engine::Engine& e = eng();
        const bool booted = game_.StepToSplash();
        if (!booted) {
            return "the game did not boot";
        }
        // A player of the first hotel's 13th level with full energy who has had today's reward.
        auto* data = velmora::DataController::Instance(e);
        for (int id = 1; id <= 12; ++id) {
            data->GetLevelById(1, id)->level = 1;
        }
        data->gameData->heart = velmora::DataController::kMaxHearts;
        for (std::int32_t hotel = 1; hotel <= 4; ++hotel) {
            data->gameData->tutorialsData.push_back(hotel);  // islands already visited
        }
        e.settings().SetInt(velmora::DailyRewardController::kLastDayKey,
                            velmora::DailyRewardController::Today(e));
        velmora::SceneController::Instance(e)->LoadScene("Menu");
        const bool loaded = e.StepUntil(
            [&e] {
                const auto* scenes = velmora::SceneController::Instance(e);
                return scenes && !scenes->isChanging() && velmora::LobbyState::Find(e);
            },
            60 * 60);
        if (!loaded) {
            return "the lobby did not load";
        }
        e.StepSeconds(8);  // the arrival, the freeze guard and the first side-list checks
        return {};
    }

    bench::BenchGame game_;
    std::unique_ptr<engine::sdl::OffscreenRenderer> renderer_;
    std::string error_;
};

void BM_LobbyIdleTick(benchmark::State& state) {
    IdleLobby lobby(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!lobby.error().empty()) {
        state.SkipWithError(lobby.error().c_str());
        return;
    }
    std::uint64_t last = engine::sdl::FrameSignature(lobby.eng());
    std::int64_t changed = 0;
    std::int64_t ticks = 0;
    for (auto _ : state) {
        lobby.eng().Frame();
        const std::uint64_t signature = engine::sdl::FrameSignature(lobby.eng());
        changed += signature != last ? 1 : 0;
        last = signature;
        ++ticks;
    }
    // Frames the window would have redrawn: none while nothing changes.
    state.counters["redrawn"] = static_cast<double>(changed);
    state.counters["ticks"] = static_cast<double>(ticks);
    state.counters["idle_core_percent"] =
        benchmark::Counter(1.0 / (60.0 * 100.0), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_LobbyIdleTick)->Args({1280, 720})->Args({720, 1280})->Unit(benchmark::kMicrosecond);

void BM_LobbyRedraw(benchmark::State& state) {
    IdleLobby lobby(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!lobby.error().empty()) {
        state.SkipWithError(lobby.error().c_str());
        return;
    }
    for (auto _ : state) {
        lobby.renderer().Render();
    }
    const auto& stats = lobby.renderer().scene().stats();
    state.counters["images"] = stats.images;
    state.counters["texts"] = stats.texts;
}
BENCHMARK(BM_LobbyRedraw)->Args({1280, 720})->Args({720, 1280})->Unit(benchmark::kMillisecond);

}  // namespace
