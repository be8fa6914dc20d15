// Frame loop cost: 1,000 objects with an updating component each and 1,000 running routines, on
// its own and with a second thread alive in the process (the window always has one).
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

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

// A thread that sleeps on a condition until the benchmark ends.
class IdleThread {
public:
    IdleThread()
        : thread_([this] {
              std::unique_lock lock(mutex_);
              wake_.wait(lock, [this] { return done_; });
          }) {}
    ~IdleThread() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

void RunFrameLoop(benchmark::State& state, const char* folder) {
    auto dir = std::filesystem::temp_directory_path() / folder;
    engine::EngineOptions options;
    options.seed = 1;  // fixed, so every run is the same and the log is not flooded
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

void BM_FrameLoop1000Objects1000Routines(benchmark::State& state) {
    RunFrameLoop(state, "velmora-bench-frame");
}
BENCHMARK(BM_FrameLoop1000Objects1000Routines)->Unit(benchmark::kMicrosecond);

void BM_FrameLoop1000Objects1000RoutinesSecondThread(benchmark::State& state) {
    IdleThread other;
    RunFrameLoop(state, "velmora-bench-frame-thread");
}
BENCHMARK(BM_FrameLoop1000Objects1000RoutinesSecondThread)->Unit(benchmark::kMicrosecond);

// The same frame while objects come and go: each frame 20 of the 1,000 objects are switched off
// and 20 others back on, so the list of components to update changes every frame.
void BM_FrameLoop1000ObjectsWithActivationChurn(benchmark::State& state) {
    engine::EngineOptions options;
    options.seed = 1;  // fixed, so every run is the same and the log is not flooded
    options.dataDir = std::filesystem::temp_directory_path() / "velmora-bench-frame-churn";
    engine::Engine eng(options);
    engine::Scene& scene = eng.scenes().CreateScene("Bench");
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject& o = scene.CreateRoot("o" + std::to_string(i));
        o.AddComponent<Spinner>();
        o.CreateChild("child").AddComponent<Spinner>();
        objects.push_back(&o);
    }
    size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            objects[(next + static_cast<size_t>(i)) % objects.size()]->SetActive(false);
            objects[(next + 500 + static_cast<size_t>(i)) % objects.size()]->SetActive(true);
        }
        next = (next + 20) % objects.size();
        eng.StepFrames(1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameLoop1000ObjectsWithActivationChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
