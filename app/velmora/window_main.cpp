// The window branch of velmora: the game in an SDL window, and offscreen rendering for headless
// runs that take screenshots.
#include "window_main.hpp"

#include <iostream>

#include "core/game.hpp"
#include "engine/app/fatal_error.hpp"
#include "engine/automation/driver.hpp"
#include "engine/input/input_recorder.hpp"
#include "engine/log/log.hpp"

#ifdef VELMORA_HAS_WINDOW
#include "engine/sdl/event_pump.hpp"
#include "engine/sdl/mixer_audio_backend.hpp"
#include "engine/sdl/offscreen_renderer.hpp"
#include "engine/sdl/scene_renderer.hpp"
#include "engine/sdl/window.hpp"
#include "engine/sdl/window_loop.hpp"
#endif

namespace velmora::app {

#ifdef VELMORA_HAS_WINDOW

int RunWindow(const std::string& dataDir, const std::string& contentDir,
              std::optional<std::uint64_t> seed, const std::string& recordFile, AdsMode ads) {
    if (engine::sdl::Window::NoDisplayAvailable()) {
        std::cerr << engine::sdl::Window::kNoDisplayMessage << "\n";
        return 1;
    }
    engine::EngineOptions options;
    options.headless = false;  // the system clock, and the render phase runs
    options.dataDir = dataDir;
    options.contentDir = contentDir;
    options.seed = seed;
    Game game(options);
    game.SetAdsMode(ads);
    engine::Log::SetFile(game.engine().paths().persistentDataPath / "velmora.log");
    std::string error;
    auto window = engine::sdl::Window::Open(engine::sdl::WindowOptions{}, error);
    if (!window) {
        std::cerr << error << "\n";
        return 1;
    }
    // Sound and the art before the first scene, so boot screens find both.
    engine::sdl::InstallMixerAudio(game.engine());
    std::unique_ptr<engine::sdl::SceneRenderer> art;
    try {
        art = std::make_unique<engine::sdl::SceneRenderer>(game.engine(), window->renderer());
    } catch (const engine::FatalError& error) {
        std::cerr << "velmora: " << error.what() << "\n";
        return 1;
    }
    engine::sdl::SceneRenderer& renderer = *art;
    engine::sdl::EventPump pump(game.engine(), window.get());
    pump.SyncScreenSize();
    // The journal starts before the boot, with the window's size, so the recording is whole.
    auto& recorder = game.engine().system<engine::InputRecorder>();
    recorder.BeginSession();
    game.Boot();
    // Started after the boot (no tick has run yet) so that the header carries what it learnt.
    if (!recordFile.empty()) {
        std::string recordError;
        if (!recorder.StartFile(recordFile, recordError)) {
            std::cerr << "velmora: " << recordError << "\n";
            return 2;
        }
    }
    engine::sdl::WindowLoop loop(game.engine(), *window, renderer, pump);
    loop.Run();
    recorder.StopFile();
    return 0;
}

std::shared_ptr<void> AttachHeadlessRenderer(Game& game, engine::Driver& driver) {
    auto renderer = std::make_shared<engine::sdl::OffscreenRenderer>(game.engine());
    if (!renderer->ok()) {
        std::cerr << "velmora: cannot render offscreen: " << renderer->error() << "\n";
        return nullptr;
    }
    renderer->RegisterDriverCommands(driver);
    return renderer;
}

#else

int RunWindow(const std::string&, const std::string&, std::optional<std::uint64_t>,
              const std::string&, AdsMode) {
    std::cerr << "velmora: this build has no window (SDL2 was not found); run `velmora --headless`"
              << "\n";
    return 1;
}

std::shared_ptr<void> AttachHeadlessRenderer(Game&, engine::Driver&) {
    std::cerr << "velmora: this build has no renderer (SDL2 was not found); --render ignored\n";
    return nullptr;
}

#endif

}  // namespace velmora::app
