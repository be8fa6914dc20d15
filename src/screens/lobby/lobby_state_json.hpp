#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace velmora {

// The lobby as the driver's `state` answers it: the hotel on show, the level Play would start and
// whether Play is enabled, the player's hearts, coins, gems and unlimited-energy seconds, the
// secondary and shop machines' states, the fog, the pop-up queue's head, the currency bar's
// display, the progress box and every hub button shown, with the screen point a tap at which
// reaches it.
//
// Returns the JSON object's text; empty when no lobby is running.
std::string LobbyStateJson(engine::Engine& engine);

}  // namespace velmora
