// One frame of the booted game idling on the splash screen: what the player's machine pays every
// frame before play starts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "common/bench_game.hpp"
#include "core/game.hpp"
#include "core/scene_controller.hpp"
#include "data/data_controller.hpp"
#include "engine/engine.hpp"
#include "online/game_services.hpp"
#include "online/local_remote_config.hpp"

namespace {

// The boot and the steps to the splash screen run before the timed loop, so their cost stays out
// of the figure. If the splash screen never comes up, the loop is not entered and the benchmark
// reports an error instead.
void BM_SplashSceneTick(benchmark::State& state) {
    {
        bench::BenchGame booted("boot-bench", 1);
        engine::Engine& eng = booted.eng();
        const bool ready = booted.StepToSplash();
        if (!ready) {
            state.SkipWithError("the splash screen did not come up with the save loaded");
        } else {
            // Taken after the boot, so the "frames" counter covers the timed frames alone and not
            // those spent reaching the splash screen.
            const std::int64_t before = eng.time().frameCount();
            for (auto _ : state) {
                eng.StepFrames(1);
            }
            state.counters["frames"] = static_cast<double>(eng.time().frameCount() - before);
            state.counters["scenes"] = static_cast<double>(eng.scenes().sceneCount());
            state.counters["roots"] = static_cast<double>(eng.scenes().activeScene()->rootCount());
        }
    }
}
BENCHMARK(BM_SplashSceneTick)->Unit(benchmark::kMicrosecond);

}  // namespace
