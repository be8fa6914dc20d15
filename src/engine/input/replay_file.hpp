#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/state_hash.hpp"
#include "engine/input/input_command.hpp"

namespace engine {

// Where and how a recorded session began.
struct ReplayHeader {
    static constexpr int kFormat = 1;

    int format = kFormat;
    std::string build;          // content/build_version.txt
    std::string contentDigest;  // SHA-256 over the shipped documents (ContentDigest)
    std::uint64_t seed = 0;
    std::int64_t startUtcMicros = 0;
    std::int64_t localOffsetMicros = 0;
    int screenWidth = 1280;
    int screenHeight = 720;
    // The session ran on the system clock (the window): its wall clock is not part of the
    // hashes, and a replay follows the wall clock read at each checkpoint.
    bool systemClock = false;
    // What the outside world answered (remote configuration, adverts), as the game reports it.
    std::map<std::string, std::string> environment;
};

// A state hash taken during the session, with the wall clock of that moment.
struct ReplayCheckpoint {
    StateHash hash;
    std::int64_t utcMicros = 0;
};

// A recorded session: JSON lines, one object per line with a "type": first the "header", then a
// "file" for each player file present at the start (data.dat, settings.json; bytes in base64),
// then "input" and "hash" lines in tick order, and last an "end" line with the final hash.
struct ReplayFile {
    ReplayHeader header;
    std::map<std::string, std::string> files;  // file name in the data folder -> bytes
    std::vector<InputCommand> inputs;
    std::vector<ReplayCheckpoint> checkpoints;  // every 60 ticks
    std::optional<ReplayCheckpoint> end;        // absent when the session did not stop cleanly

    // The last tick the recording covers.
    std::int64_t lastTick() const;
};

// The lines of a replay file, each without its newline.
std::string ReplayHeaderLine(const ReplayHeader& header);
std::string ReplayFileLine(const std::string& name, std::string_view bytes);
std::string ReplayInputLine(const InputCommand& command);
std::string ReplayHashLine(const ReplayCheckpoint& checkpoint, bool end = false);

// Reads a replay; false with `error` naming the line and what is wrong.
bool ParseReplay(std::string_view text, ReplayFile& out, std::string& error);
bool ReadReplayFile(const std::filesystem::path& path, ReplayFile& out, std::string& error);

// SHA-256 over every file under `contentDir`: each file's path relative to it, a zero byte, its
// size and its bytes, in sorted path order.
std::string ContentDigest(const std::filesystem::path& contentDir);

}  // namespace engine
