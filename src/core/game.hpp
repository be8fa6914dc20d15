#pragma once

#include <memory>

#include "engine/engine.hpp"

namespace engine {
class Driver;
}

namespace velmora {

// The running game: the engine plus the hotel game booted on it. The window, the headless driver,
// the bots and the tests all start the game through this class.
class Game {
public:
    explicit Game(engine::EngineOptions options);
    ~Game();

    engine::Engine& engine() { return *engine_; }
    // Builds the first scene with the persistent services.
    void Boot();
    // Adds the game's automation commands to a headless driver.
    void RegisterDriverCommands(engine::Driver& driver);

private:
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace velmora
