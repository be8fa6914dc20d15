#pragma once

#include <filesystem>
#include <string>

#include "engine/input/replay_player.hpp"

namespace velmora::app {

// Plays a recorded session in a fresh game (its own temporary data folder holding the recorded
// player files, the recorded seed and start clock) and checks its state hashes. A recording made
// with other content or another build is refused before it runs.
engine::ReplayOutcome ReplaySession(const std::filesystem::path& file,
                                    const std::string& contentDir);

// `velmora --headless --replay FILE`: one JSON line with the outcome; exit status 0 when every
// hash agreed, 1 when the replay differed, 2 when it could not run.
int RunReplay(const std::filesystem::path& file, const std::string& contentDir);

}  // namespace velmora::app
