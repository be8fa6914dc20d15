#pragma once

#include <filesystem>
#include <functional>

#include "engine/input/replay_player.hpp"

namespace engine {

class Driver;
class Engine;

// Plays a recording in a fresh game of its own and says how it went (the application builds the
// game, so it supplies this).
using ReplayRunner = std::function<ReplayOutcome(const std::filesystem::path& file)>;

// The driver's commands for recordings: `record FILE`, `record stop`, `replay FILE` and `hash`.
void RegisterReplayCommands(Driver& driver, Engine& engine, ReplayRunner runner);

}  // namespace engine
