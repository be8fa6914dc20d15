#pragma once

#include <map>
#include <string>

namespace engine {
class Engine;
}  // namespace engine

namespace velmora {

// Commands of the game's own that a recorded session carries (engine::InputCommandKind::Game):
// changes made to the player's record from outside play, such as a bot run setting up the
// station levels it plays with, which a replay must make again on the same tick.
//
// "item-levels ID:LEVEL ...": sets each item's level in the player's record and saves it.

// The command text that sets these item levels (item id -> level).
std::string ItemLevelsCommand(const std::map<int, int>& levels);

// Carries out a game command in `engine`; false when the text is not one, or the record it
// changes has not loaded.
bool RunGameCommand(engine::Engine& engine, const std::string& text);

}  // namespace velmora
