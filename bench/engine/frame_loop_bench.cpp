// Frame loop cost: 1,000 objects with an updating component each and 1,000 running routines.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/engine.hpp"

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0;  // degrees

protected:
    void Update() override { angle += 90.0f * static_cast<float>(time().deltaTime()); }
};

class Ticker : public engine::Component {
public:
    int ticks = 0;
    engine::Routine Tick() {
        while (true) {
            co_await engine::wait::Seconds(0.05);
            ++ticks;
        }
    }
};

void BM_FrameLoop1000Objects1000Routines(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "velmora-bench-frame";
    engine::EngineOptions options;
    options.dataDir = dir;
    engine::Engine eng(options);
    engine::Scene& scene = eng.scenes().CreateScene("Bench");
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject& o = scene.CreateRoot("o" + std::to_string(i));
        o.AddComponent<Spinner>();
        auto& t = o.AddComponent<Ticker>();
        t.StartRoutine(t.Tick());
    }
    for (auto _ : state) {
        eng.StepFrames(1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameLoop1000Objects1000Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
