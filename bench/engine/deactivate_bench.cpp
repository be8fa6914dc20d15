// Deactivating or destroying N objects that each run a routine: each one stops its own object's
// routines, so the cost should grow with N, not with N squared.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/engine.hpp"

namespace {

class Waiter : public engine::Component {
public:
    engine::Routine Wait() {
        while (true) {
            co_await engine::wait::Seconds(1.0);
        }
    }
};

void BM_DeactivateObjectsWithRoutines(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    engine::EngineOptions options;
    options.seed = 1;  // fixed, so every run is the same and the log is not flooded
    options.dataDir = std::filesystem::temp_directory_path() / "velmora-bench-deactivate";
    engine::Engine eng(options);
    engine::Scene& scene = eng.scenes().CreateScene("Bench");
    std::vector<engine::GameObject*> objects;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < count; ++i) {
        engine::GameObject& o = scene.CreateRoot("o" + std::to_string(i));
        objects.push_back(&o);
        waiters.push_back(&o.AddComponent<Waiter>());
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < count; ++i) {
            objects[i]->SetActive(true);
            waiters[i]->StartRoutine(waiters[i]->Wait());
        }
        eng.StepFrames(1);
        state.ResumeTiming();
        for (engine::GameObject* o : objects) {
            o->SetActive(false);
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DeactivateObjectsWithRoutines)
    ->Arg(800)
    ->Arg(3200)
    ->Arg(12800)
    ->Unit(benchmark::kMillisecond);

// Destroys N root objects with a routine each and runs the frame that takes them away, beside N
// objects that stay.
void BM_DestroyObjectsWithRoutines(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    engine::EngineOptions options;
    options.seed = 1;  // fixed, so every run is the same and the log is not flooded
    options.dataDir = std::filesystem::temp_directory_path() / "velmora-bench-destroy";
    engine::Engine eng(options);
    engine::Scene& scene = eng.scenes().CreateScene("Bench");
    auto populate = [&](std::vector<engine::GameObject*>* out) {
        for (int i = 0; i < count; ++i) {
            engine::GameObject& o = scene.CreateRoot("o" + std::to_string(i));
            auto& w = o.AddComponent<Waiter>();
            w.StartRoutine(w.Wait());
            if (out) {
                out->push_back(&o);
            }
        }
    };
    populate(nullptr);
    std::vector<engine::GameObject*> doomed;
    for (auto _ : state) {
        state.PauseTiming();
        doomed.clear();
        populate(&doomed);
        state.ResumeTiming();
        for (engine::GameObject* o : doomed) {
            eng.Destroy(o);
        }
        eng.StepFrames(1);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DestroyObjectsWithRoutines)
    ->Arg(800)
    ->Arg(3200)
    ->Arg(12800)
    ->Unit(benchmark::kMillisecond);

}  // namespace
