#include "core/game.hpp"

#include "engine/automation/driver.hpp"
#include "engine/log/log.hpp"

namespace velmora {

Game::Game(engine::EngineOptions options)
    : engine_(std::make_unique<engine::Engine>(std::move(options))) {}

Game::~Game() = default;

void Game::Boot() {
    engine::Scene& first = engine_->scenes().CreateScene("Boot");
    engine_->scenes().SetActiveScene(first);
    engine::Log::Info("Velmora Hotel booted; data folder ",
                      engine_->paths().persistentDataPath.string());
}

void Game::RegisterDriverCommands(engine::Driver& /*driver*/) {}

}  // namespace velmora
