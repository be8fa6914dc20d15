// Message bus cost: one SendMessage delivered to 100 subscribers, as plain handlers and as scene
// components (whose life tokens the bus checks before each call).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "engine/engine.hpp"

namespace {

using velmora::Message;
using velmora::MessageManager;
using velmora::VekMessageType;

class Counter : public velmora::IMessageHandle {
public:
    // The added 1 makes every delivery change the count, even for a message type whose value is 0.
    void Handle(const Message& message) override { count += static_cast<int>(message.type) + 1; }
    int count = 0;
};

// Does the same work in Handle as Counter, so a difference between the two benchmarks comes from
// how subscribers are held and called, not from what they do.
class CounterComponent : public engine::Component, public velmora::IMessageHandle {
public:
    void Handle(const Message& message) override { count += static_cast<int>(message.type) + 1; }
    int count = 0;
};

engine::EngineOptions BenchOptions() {
    engine::EngineOptions options;
    options.seed = 1;  // fixed, so every run is the same and the log is not flooded
    options.dataDir = std::filesystem::temp_directory_path() / "velmora-bench-bus";
    return options;
}

void BM_SendMessageTo100Subscribers(benchmark::State& state) {
    engine::Engine eng(BenchOptions());
    engine::Scene& scene = eng.scenes().CreateScene("Bench");
    // The bus is itself a component, so it has to be in the scene before instance() is
    // dereferenced on the next line.
    scene.CreateRoot("MessageManager").AddComponent<MessageManager>();
    MessageManager& bus = *MessageManager::instance(eng);
    // The bus is handed raw pointers. Holding each counter by unique_ptr keeps its address fixed
    // while the vector grows; a vector of plain Counter objects would move them.
    std::vector<std::unique_ptr<Counter>> counters;
    for (int i = 0; i < 100; ++i) {
        counters.push_back(std::make_unique<Counter>());
        bus.AddSubcriber(VekMessageType::OnGamePlay, counters.back().get());
    }
    const Message message(VekMessageType::OnGamePlay);
    for (auto _ : state) {
        bus.SendMessage(message);
    }
    benchmark::DoNotOptimize(counters.front()->count);
    // Counts deliveries rather than sends: 1,000 iterations report 100,000 items, so the rate
    // reads as handler calls per second.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_SendMessageTo100Subscribers);

void BM_SendMessageTo100SceneSubscribers(benchmark::State& state) {
    engine::Engine eng(BenchOptions());
    engine::Scene& scene = eng.scenes().CreateScene("Bench");
    scene.CreateRoot("MessageManager").AddComponent<MessageManager>();
    MessageManager& bus = *MessageManager::instance(eng);
    // Plain pointers here, because the scene's objects own the components; each sits on a root of
    // its own, Station0 to Station99.
    std::vector<CounterComponent*> counters;
    for (int i = 0; i < 100; ++i) {
        auto& counter =
            scene.CreateRoot("Station" + std::to_string(i)).AddComponent<CounterComponent>();
        bus.AddSubcriber(VekMessageType::OnGamePlay, &counter);
        counters.push_back(&counter);
    }
    const Message message(VekMessageType::OnGamePlay);
    for (auto _ : state) {
        bus.SendMessage(message);
    }
    benchmark::DoNotOptimize(counters.front()->count);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_SendMessageTo100SceneSubscribers);

}  // namespace
