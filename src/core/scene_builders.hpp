#pragma once

#include <string>

namespace engine {
class AsyncSceneLoader;
class Engine;
}  // namespace engine

namespace velmora {

// Registers the builder of every scene the game can load: "Loading", "Splash", the lobby "Menu"
// and the level scenes ("Hotel_<hotel>_<level>": built from the hotel's layout document, or the
// interim level screen for a hotel that has none yet).
void RegisterSceneBuilders(engine::AsyncSceneLoader& loader);

// The prefix of every level scene's name.
inline constexpr const char* kLevelScenePrefix = "Hotel_";

// Why `sceneName` cannot be loaded by name (from the driver or a debug tool), or "" when it can:
// the loading screen and the persistent scene are the game's own, a level scene must name a level
// of the catalogue, and any other name needs a builder.
std::string WhyNotLoadableByName(engine::Engine& engine, const std::string& sceneName);

}  // namespace velmora
