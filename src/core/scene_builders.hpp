#pragma once

namespace engine {
class AsyncSceneLoader;
}

namespace velmora {

// Registers the builder of every scene the game can load: "Loading", "Splash", the interim "Menu"
// and the interim level scenes ("Hotel_<hotel>_<level>").
void RegisterSceneBuilders(engine::AsyncSceneLoader& loader);

}  // namespace velmora
