#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/engine.hpp"
#include "engine/input/input_recorder.hpp"
#include "engine/input/replay_file.hpp"

namespace engine {

// How a replay went.
struct ReplayOutcome {
    bool ok = false;
    std::int64_t ticks = 0;  // ticks played
    int checkpoints = 0;     // recorded hashes that matched, the end hash included
    std::optional<ReplayMismatch> mismatch;
    std::string error;  // the replay could not run (unreadable file, wrong build, ...)

    // One line for people: "replayed 600 ticks, 10 hashes agree" or "differs at tick 120 in the
    // tree: ...".
    std::string Describe() const;
    // The answer as a JSON object's text.
    std::string Json() const;
};

// Engine options that start an engine as the recording's did: headless on a manual clock at the
// recorded start, the recorded seed, the player's files in `dataDir`.
EngineOptions ReplayEngineOptions(const ReplayFile& replay, const std::filesystem::path& dataDir,
                                  const std::filesystem::path& contentDir);
// Writes the recording's initial player files into `dataDir` (a fresh folder).
bool RestoreSessionFiles(const ReplayFile& replay, const std::filesystem::path& dataDir,
                         std::string& error);

// Plays a recording into an engine started with ReplayEngineOptions (and the game booted as it
// was when the recording began): each input runs after the tick it was taken after, and the
// recorded hashes are checked as their ticks end, stopping at the first difference.
class ReplayPlayer {
public:
    ReplayPlayer(Engine& engine, const ReplayFile& replay);
    ReplayOutcome Run();

private:
    // Steps to the end of `tick`; false when a checkpoint on the way differed.
    bool StepTo(std::int64_t tick);

    Engine& engine_;
    const ReplayFile& replay_;
};

}  // namespace engine
