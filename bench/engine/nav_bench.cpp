// Navigation cost: 20 agents walking a floor of about 40 polygons, re-targeted as they arrive, one
// fixed tick at a time (the whole frame, with the trigger check that follows the agents).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/engine.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_system.hpp"
#include "engine/nav/trigger_zone.hpp"

namespace {

using engine::Vec2;

// A lobby 1200 by 600 with three rows of six pillars.
engine::NavFloor Lobby() {
    engine::NavFloor floor;
    floor.walkable.push_back({{0, 0}, {1200, 0}, {1200, 600}, {0, 600}});
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 3; ++j) {
            const float x = 100.0f + i * 180, y = 100.0f + j * 170;
            floor.obstacles.push_back({{x, y}, {x + 60, y}, {x + 60, y + 60}, {x, y + 60}});
        }
    }
    return floor;
}

// Walks between the corners of the lobby and its middle, the next spot each time it arrives.
class Wanderer : public engine::Component {
public:
    int next = 0;

protected:
    void Update() override {
        static constexpr Vec2 kSpots[] = {{30, 30},  {1170, 570}, {1170, 30},
                                          {30, 570}, {600, 300},  {300, 560}};
        auto* agent = gameObject().GetComponent<engine::NavAgent>();
        if (!agent->hasDestination() || agent->arrived()) {
            agent->SetDestination(kSpots[next++ % 6]);
        }
    }
};

void BM_NavTick20Agents(benchmark::State& state) {
    engine::EngineOptions options;
    options.seed = 1;  // fixed, so every run is the same and the log is not flooded
    options.dataDir = std::filesystem::temp_directory_path() / "velmora-bench-nav";
    engine::Engine eng(options);
    auto& nav = eng.system<engine::NavSystem>();
    nav.Build(Lobby());
    engine::Scene& scene = eng.scenes().CreateScene("Bench");
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& zone = scene.CreateRoot("Zone" + std::to_string(i));
        zone.transform().SetPosition({200.0f + i * 400, 300, 0});
        zone.AddComponent<engine::TriggerZone>().SetRectangle({100, 100}).tag = "desk";
    }
    for (int i = 0; i < 20; ++i) {
        engine::GameObject& guest = scene.CreateRoot("Guest" + std::to_string(i));
        guest.transform().SetPosition({20.0f + 55 * i, 20.0f + 25 * i, 0});
        auto& agent = guest.AddComponent<engine::NavAgent>();
        agent.speed = 90.0f + i;
        guest.AddComponent<Wanderer>().next = i;
    }
    eng.StepFrames(2);
    for (auto _ : state) {
        eng.StepFrames(1);
    }
    state.counters["polygons"] = nav.polygonCount();
    int plans = 0;  // shows the agents really walk and arrive
    for (size_t i = 0; i < scene.rootCount(); ++i) {
        if (auto* agent = scene.root(i).GetComponent<engine::NavAgent>()) {
            plans += agent->pathsPlanned();
        }
    }
    state.counters["paths"] = plans;
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_NavTick20Agents)->Unit(benchmark::kMicrosecond);

// One path across the lobby, corner to corner through the pillars.
void BM_NavFindPath(benchmark::State& state) {
    engine::EngineOptions options;
    options.seed = 1;  // fixed, so every run is the same and the log is not flooded
    options.dataDir = std::filesystem::temp_directory_path() / "velmora-bench-nav";
    engine::Engine eng(options);
    auto& nav = eng.system<engine::NavSystem>();
    nav.Build(Lobby());
    for (auto _ : state) {
        benchmark::DoNotOptimize(nav.FindPath({30, 30}, {1170, 570}));
    }
}
BENCHMARK(BM_NavFindPath)->Unit(benchmark::kMicrosecond);

// Cutting the lobby into polygons and making its mesh, as a level load does.
void BM_NavBuildFloor(benchmark::State& state) {
    engine::EngineOptions options;
    options.seed = 1;  // fixed, so every run is the same and the log is not flooded
    options.dataDir = std::filesystem::temp_directory_path() / "velmora-bench-nav";
    engine::Engine eng(options);
    auto& nav = eng.system<engine::NavSystem>();
    const engine::NavFloor floor = Lobby();
    for (auto _ : state) {
        nav.Build(floor);
    }
}
BENCHMARK(BM_NavBuildFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
