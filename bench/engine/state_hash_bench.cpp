// The state hash of a busy scene: 1,000 UI labels (each a RectTransform and a Text under one
// canvas), 20 settings, the clock and the random source, as a recording takes it every 60 ticks.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/automation/state_hash.hpp"
#include "engine/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace {

// Builds the scene once, outside the timed loop, so the time per iteration is the cost of hashing
// and not of setup.
void BM_StateHashOfABusyScene(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "velmora-bench-state-hash";
    std::filesystem::create_directories(dir);
    {
        engine::EngineOptions options;
        options.dataDir = dir;
        options.seed = 1;
        engine::Engine eng(options);
        engine::Scene& scene = eng.scenes().CreateScene("Busy");
        engine::GameObject& canvas = scene.CreateRoot("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        const int count = static_cast<int>(state.range(0));
        for (int i = 0; i < count; ++i) {
            engine::GameObject& label = canvas.CreateChild("Label " + std::to_string(i));
            // The vertical offset grows by 40 per label, so each gets its own position: label 3 is
            // placed at {10, 120}.
            label.AddComponent<engine::RectTransform>().Place(
                {0, 0}, {300, 40}, {10.0f, 40.0f * static_cast<float>(i)});
            label.AddComponent<engine::Text>().text = "Guest " + std::to_string(i) + " waits";
        }
        for (int i = 0; i < 20; ++i) {
            eng.settings().SetInt("setting." + std::to_string(i), i);
        }
        // Runs one frame before timing starts; the loop itself never steps the engine.
        eng.StepFrames(1);
        std::uint64_t sink = 0;
        for (auto _ : state) {
            // Folding each hash into sink, which DoNotOptimize then takes, keeps the compiler from
            // dropping the work.
            sink ^= engine::ComputeStateHash(eng).combined();
            benchmark::DoNotOptimize(sink);
        }
        // The extra one is the canvas: an argument of 1000 reports 1001.
        state.counters["objects"] = static_cast<double>(count + 1);
    }
    // The engine has gone out of scope by now, so its folder can be removed; the error_code
    // overload reports a failure in ec instead of throwing.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_StateHashOfABusyScene)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
