// How long routing one tap takes on a busy screen: the draw order is rebuilt and walked from the
// top for every tap, so this grows with the number of UI elements.
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/engine.hpp"
#include "engine/input/input_router.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace {

std::unique_ptr<engine::Engine> BusyScreen(int panels) {
    engine::EngineOptions options;
    options.seed = 1;  // fixed, so every run is the same and the log is not flooded
    options.headless = true;
    options.timeSource = std::make_shared<engine::ManualTimeSource>();
    auto eng = std::make_unique<engine::Engine>(options);
    engine::Scene& scene = eng->scenes().CreateScene("Bench");
    engine::GameObject& canvas = scene.CreateRoot("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>();
    for (int i = 0; i < panels; ++i) {
        // A panel with a background and four buttons, three levels deep.
        engine::GameObject& panel = canvas.CreateChild("Panel");
        panel.AddComponent<engine::RectTransform>().Place(
            {0, 0}, {200, 120}, {static_cast<float>(i % 6) * 210, static_cast<float>(i / 6) * 8});
        panel.AddComponent<engine::Image>();
        for (int b = 0; b < 4; ++b) {
            engine::GameObject& button = panel.CreateChild("Button");
            button.AddComponent<engine::RectTransform>().Place(
                {0, 0}, {40, 40}, {10 + static_cast<float>(b) * 45, 60});
            button.AddComponent<engine::Image>();
            button.AddComponent<engine::Button>();
        }
    }
    return eng;
}

void BM_TapAtOnBusyScreen(benchmark::State& state) {
    auto eng = BusyScreen(static_cast<int>(state.range(0)));
    auto& input = eng->system<engine::InputRouter>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(input.TapAt(1270, 710));
    }
    state.SetComplexityN(state.range(0) * 5);
}
BENCHMARK(BM_TapAtOnBusyScreen)->Arg(10)->Arg(40)->Arg(160)->Complexity();

}  // namespace
