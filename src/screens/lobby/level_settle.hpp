#pragma once

namespace engine {
class Engine;
}

namespace velmora {

// The first step of the lobby's arrival: the level just won (LevelDataController::latestPassLevel,
// left by the win screen) is marked passed in the save, the current level moves on to the next
// unfinished one (from the next hotel when the won level completed its hotel), the win's coins
// (totalCoinGain, when above 0) are paid, the heart spent to start it comes back (at most 5), the
// passed level is forgotten and the save written. Nothing when no level was just won. Returns
// whether it settled one.
bool SettleLastLevel(engine::Engine& engine);

}  // namespace velmora
