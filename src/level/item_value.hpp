#pragma once

#include <vector>

namespace engine {
class Engine;
}

namespace velmora {

// The coin value of an item made of `ingredientIds`: each ingredient's `golds` at the player's
// level of it (clamped to the array, so a level past its end reads the last entry and a missing
// save entry the first), doubled when the level's chosen boosts hold DoubleCoin. An ingredient
// the catalogue does not know, or one without prices, adds nothing.
int ItemCoinValue(engine::Engine& engine, const std::vector<int>& ingredientIds);

// 2 when the boosts chosen for the level hold DoubleCoin, else 1.
int ItemCoinMultiplier(const engine::Engine& engine);

}  // namespace velmora
