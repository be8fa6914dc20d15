#pragma once

#include <memory>

#include "ads/local_ad_service.hpp"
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
    // Which adverts the local stand-in offers: before Boot, the mode it starts in; after it, a
    // switch of the running stand-in (a card already showing stays until closed).
    void SetAdsMode(AdsMode mode);
    AdsMode adsMode() const { return adsMode_; }

private:
    std::unique_ptr<engine::Engine> engine_;
    AdsMode adsMode_ = AdsMode::Local;
};

}  // namespace velmora
