#pragma once

namespace engine {
class SceneBuildContext;
}

namespace velmora {

// Builds the lobby scene "Menu" from its layout document: the hub (LobbyState and its scene
// references), the secondary machine of panels and the shop machine with their states, the
// currency bar and the fog.
void BuildLobbyScene(engine::SceneBuildContext& context);

}  // namespace velmora
