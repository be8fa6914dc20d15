#pragma once

#include <cstdint>
#include <memory>

namespace engine {
class Engine;
}

namespace velmora {

struct LevelData;

// What the settle step found and paid.
struct LevelSettlement {
    std::shared_ptr<const LevelData> passed;  // the level just won, or null
    std::shared_ptr<const LevelData> next;    // the level the play button offers now
    std::int32_t coins = 0;                   // coins paid (0 when the win earned none)
    bool heartReturned = false;               // whether a heart came back (up to the cap)
    int totalPassed = 0;                      // levels passed over every hotel, after it
    bool settled() const { return passed != nullptr; }
};

// The lobby's settle step for the level just won (LevelDataController::latestPassLevel, left by
// the win screen), all at once: the level is marked passed in the save, the current level moves on
// to the next unfinished one (from the next hotel when the won level completed its hotel), the
// win's coins (totalCoinGain, when above 0) are paid, counted in 64 bits before the cap, and the
// heart comes back (never above 5) only when one was spent to start that level
// (LevelDataController::heartSpent), the passed level is forgotten, worldIndex is its hotel, and
// the save is written once. Paying is keyed on latestPassLevel, which the step clears, so a second
// arrival pays nothing. The animations of the payment are the lobby's and come later.
LevelSettlement SettleLastLevel(engine::Engine& engine);

}  // namespace velmora
