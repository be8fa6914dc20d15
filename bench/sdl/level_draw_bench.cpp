// What drawing a level costs: the busiest frame of the first hotel's largest level (the HUD, 20
// guests in the lines, the rooms and on their way, all twelve stations, the candy and magic-hat
// pops over them) drawn offscreen by the software renderer, at the landscape and the phone-shaped
// window size. The frame must stay well within a 60 Hz budget on a phone-class CPU: under 2 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/bench_game.hpp"
#include "core/game.hpp"
#include "core/scene_controller.hpp"
#include "data/data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/input/input_router.hpp"
#include "engine/sdl/offscreen_renderer.hpp"
#include "level/customer_factory.hpp"
#include "level/game_controller.hpp"
#include "online/game_services.hpp"
#include "online/local_remote_config.hpp"
#include "screens/level/level_boost_effects.hpp"

namespace {

constexpr const char* kScene = "Hotel_1_20";
constexpr int kGuests = 20;

// A booted game playing kScene with kGuests guests arriving quickly, stepped until all of them are
// in the level, with both boost effects popping; then drawn offscreen.
class BusyLevel {
public:
    BusyLevel(int width, int height) : game_("level-draw-bench-" + std::to_string(width), 11) {
        renderer_ = std::make_unique<engine::sdl::OffscreenRenderer>(game_.eng(), width, height);
        error_ = Prepare();
    }
    ~BusyLevel() { renderer_.reset(); }

    // Empty when the level is ready to draw, else what went wrong.
    const std::string& error() const { return error_; }
    engine::sdl::OffscreenRenderer& renderer() { return *renderer_; }
    int activeGuests() {
        const auto* spawner = velmora::CustomerFactory::Instance(game_.eng());
        return spawner ? static_cast<int>(spawner->activeCustomers().size()) : 0;
    }

private:
    std::string Prepare() {
        if (!renderer_->ok()) {
            return "no offscreen renderer: " + renderer_->error();
        }
        engine::Engine& eng = game_.eng();
        const bool booted = game_.StepToSplash();
        if (!booted) {
            return "the game did not boot";
        }
        auto* levels = velmora::LevelDataController::Instance(eng);
        std::shared_ptr<const velmora::LevelData> shipped;
        for (const auto& candidate : levels->levelsData) {
            if (candidate && candidate->chapter == 1 && candidate->id == 20) {
                shipped = candidate;
            }
        }
        if (!shipped || shipped->customers.empty()) {
            return "no level 20 of hotel 1";
        }
        auto busy = std::make_shared<velmora::LevelData>(*shipped);
        busy->customers.clear();
        for (int i = 0; i < kGuests; ++i) {
            velmora::CustomerData entry =
                shipped->customers[static_cast<std::size_t>(i) % shipped->customers.size()];
            entry.appearDelay = 0.5f;
            busy->customers.push_back(entry);
        }
        busy->maxQueueCount = kGuests;
        busy->limitTime = 100000;  // play goes on for as long as the benchmark runs
        busy->conditions.clear();  // no breach may stop play for the second-chance offer
        levels->currentLevel = busy;
        velmora::SceneController::Instance(eng)->LoadScene(kScene);
        const bool loaded = eng.StepUntil(
            [&eng] {
                const auto* scenes = velmora::SceneController::Instance(eng);
                const engine::Scene* scene = eng.scenes().activeScene();
                return scenes && !scenes->isChanging() && scene && scene->name() == kScene &&
                       velmora::GameController::Instance(eng);
            },
            60 * 60);
        if (!loaded) {
            return std::string("the scene ") + kScene + " did not load";
        }
        eng.system<engine::InputRouter>().TapNamed("TargetPlayButton");
        const bool crowded = eng.StepUntil([this] { return activeGuests() >= kGuests; }, 60 * 60);
        if (!crowded) {
            return "only " + std::to_string(activeGuests()) + " guests came";
        }
        // The pops of both boosts over the crowd, drawn half-way through their rise.
        velmora::CandyEffect(eng);
        velmora::MagicHatEffect(eng);
        eng.StepFrames(10);
        return {};
    }

    bench::BenchGame game_;
    std::unique_ptr<engine::sdl::OffscreenRenderer> renderer_;
    std::string error_;
};

void BM_BusiestLevelFrame(benchmark::State& state) {
    BusyLevel level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!level.error().empty()) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    for (auto _ : state) {
        level.renderer().Render();
    }
    const auto& stats = level.renderer().scene().stats();
    state.counters["guests"] = level.activeGuests();
    state.counters["sprites"] = stats.sprites;
    state.counters["images"] = stats.images;
    state.counters["texts"] = stats.texts;
}
BENCHMARK(BM_BusiestLevelFrame)
    ->Args({1280, 720})
    ->Args({720, 1280})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
