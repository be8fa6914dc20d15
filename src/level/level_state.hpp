#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace velmora {

// The running level as the driver's `state` answers it and the bots read it: the counters and
// times, every guest (stable name, look, state, position, patience phase and fraction, wanted
// item), both reception lines in slot order, the clerk (position, hands, tasks, bubbles) and every
// station (id, kind, unlocked, state, stock, a room's order). Everything tappable carries its
// stable name and the screen point a tap at which reaches it.
//
// Returns the JSON object's text; empty when no level is running (no GameController).
std::string LevelStateJson(engine::Engine& engine);

}  // namespace velmora
