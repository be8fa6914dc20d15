#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ads/local_ad_service.hpp"

namespace engine {
class Driver;
}
namespace velmora {
class Game;
}

namespace velmora::app {

// Plays the game in a window until it is closed. Returns the process exit code; with no display
// it says so in one line, pointing to the headless mode. `seed` seeds the game's randomness (drawn
// when empty); a non-empty `recordFile` records the session there; `ads` says which adverts show.
int RunWindow(const std::string& dataDir, const std::string& contentDir,
              std::optional<std::uint64_t> seed, const std::string& recordFile,
              AdsMode ads = AdsMode::Local);

// Gives a headless game an offscreen renderer and the driver's `screenshot FILE` command. The
// returned holder must outlive the driver's use. Null (after one line on standard error) when
// this build has no renderer.
std::shared_ptr<void> AttachHeadlessRenderer(Game& game, engine::Driver& driver);

}  // namespace velmora::app
