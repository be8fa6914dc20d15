// Frame cost of the renderer: a busy level screen drawn offscreen in software (200 world sprites
// from the shipped art, 50 labels over them), and the still-screen check the window runs instead
// of redrawing.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/engine.hpp"
#include "engine/sdl/offscreen_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/text.hpp"

namespace {

// Builds one fixed scene and times two operations on it, each in a benchmark with its own
// BusyScene. The constructor makes the engine, then the renderer over it, fills the scene and runs
// a single engine frame. After that neither timed loop steps the engine, so every iteration works
// on the same scene. One loop calls Render, the other only asks the renderer's scene for its
// signature.
struct BusyScene {
    BusyScene() {
        dataDir = std::filesystem::temp_directory_path() / "velmora-render-bench";
        engine::EngineOptions options;
        options.seed = 1;  // fixed, so every run is the same and the log is not flooded
        options.dataDir = dataDir;
        engine = std::make_unique<engine::Engine>(options);
        renderer = std::make_unique<engine::sdl::OffscreenRenderer>(*engine);
        engine::Scene& scene = engine->scenes().CreateScene("Bench");
        const std::vector<std::string> ids = {"station_reception", "room_free", "machine_coffee",
                                              "guest_business",    "item_cake", "flower_pot",
                                              "clock_phase_happy", "icon_coin", "taxi",
                                              "clerk_female"};
        for (int i = 0; i < 200; ++i) {
            engine::GameObject& o = scene.CreateRoot("Sprite" + std::to_string(i));
            // The multipliers scatter the sprites without a random source, and the remainders
            // bound x to 40..1239, y to 40..679 and z to 0..6. Sprite 13 gives 1261 % 1200 = 61
            // and 689 % 640 = 49, so it sits at (101, 89, 6).
            o.transform().SetLocalPosition({static_cast<float>(40 + (i * 97) % 1200),
                                            static_cast<float>(40 + (i * 53) % 640),
                                            static_cast<float>(i % 7)});
            auto& sprite = o.AddComponent<engine::SpriteRenderer>();
            // With ten ids and 200 sprites, each image is used 20 times, and neighbours in
            // creation order differ.
            sprite.sprite = ids[static_cast<size_t>(i) % ids.size()];
            sprite.size = {90, 90};
        }
        engine::GameObject& canvas = scene.CreateRoot("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        for (int i = 0; i < 50; ++i) {
            engine::GameObject& label = canvas.CreateChild("Label" + std::to_string(i));
            auto& rt = label.AddComponent<engine::RectTransform>();
            rt.anchorMin = rt.anchorMax = {0, 0};
            rt.pivot = {0, 0};
            rt.sizeDelta = {240, 40};
            // Five columns and ten rows: label 49 is in column 4, row 9, at (1024, 630). Steps of
            // 256 and 70 exceed the 240 by 40 size, so labels do not overlap each other.
            rt.anchoredPosition = {static_cast<float>((i % 5) * 256),
                                   static_cast<float>((i / 5) * 70)};
            auto& text = label.AddComponent<engine::Text>();
            text.text = "Guest " + std::to_string(i) + ": 120 coins";
            text.fontSize = 24;
        }
        engine->StepFrames(1);
    }
    ~BusyScene() {
        // The renderer was built on a reference to the engine, so it goes first. Both are gone
        // before their data folder is deleted.
        renderer.reset();
        engine.reset();
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the destructor.
        std::filesystem::remove_all(dataDir, ec);
    }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::sdl::OffscreenRenderer> renderer;
};

void BM_BusyFrame(benchmark::State& state) {
    BusyScene busy;
    if (!busy.renderer->ok()) {
        // Returning here keeps the timed loop from running without a usable renderer.
        state.SkipWithError(busy.renderer->error().c_str());
        return;
    }
    for (auto _ : state) {
        busy.renderer->Render();
    }
    state.counters["sprites"] = busy.renderer->scene().stats().sprites;
    state.counters["texts"] = busy.renderer->scene().stats().texts;
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);

void BM_StillScreenCheck(benchmark::State& state) {
    BusyScene busy;
    for (auto _ : state) {
        // DoNotOptimize keeps the compiler from discarding the otherwise unused result.
        benchmark::DoNotOptimize(busy.renderer->scene().Signature());
    }
}
BENCHMARK(BM_StillScreenCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
