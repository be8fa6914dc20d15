/*
 * Replays a recorded session in an engine and reports the first state hash that differs.
 * ReplayEngineOptions and RestoreSessionFiles prepare the same data folder and clock; ReplayPlayer
 * is then built before the game boots, and Run must start before the first tick. The engine's
 * InputRecorder is shared state: it holds the expected hashes, applies the inputs and records a
 * mismatch that StepTo looks for after each tick.
 */
#include "engine/input/replay_player.hpp"

#include <nlohmann/json.hpp>

#include "engine/storage/file_io.hpp"
#include "engine/ui/screen.hpp"

namespace engine {

// An error wins over a mismatch, and the success text is used only when neither is set.
std::string ReplayOutcome::Describe() const {
    if (!error.empty()) {
        return error;
    }
    if (mismatch) {
        return "differs at tick " + std::to_string(mismatch->tick) + " in the " +
               ToString(mismatch->part) + " (recorded " +
               StateHash::Hex(mismatch->expected.part(mismatch->part)) + ", replayed " +
               StateHash::Hex(mismatch->actual.part(mismatch->part)) + ")";
    }
    return "replayed " + std::to_string(ticks) + " ticks, " + std::to_string(checkpoints) +
           " hashes agree";
}

std::string ReplayOutcome::Json() const {
    nlohmann::ordered_json j;
    j["ticks"] = ticks;
    j["checkpoints"] = checkpoints;
    if (mismatch) {
        j["tick"] = mismatch->tick;
        j["part"] = ToString(mismatch->part);
        j["expected"] = StateHash::Hex(mismatch->expected.part(mismatch->part));
        j["actual"] = StateHash::Hex(mismatch->actual.part(mismatch->part));
    }
    // Describe() covers both failures, so a mismatch appears as separate fields and as a sentence.
    if (!ok) {
        j["error"] = Describe();
    }
    return j.dump();
}

EngineOptions ReplayEngineOptions(const ReplayFile& replay, const std::filesystem::path& dataDir,
                                  const std::filesystem::path& contentDir) {
    EngineOptions options;
    options.headless = true;
    options.dataDir = dataDir;
    options.contentDir = contentDir;
    options.seed = replay.header.seed;
    options.timeSource = std::make_shared<ManualTimeSource>(DateTime(replay.header.startUtcMicros),
                                                            replay.header.localOffsetMicros);
    return options;
}

bool RestoreSessionFiles(const ReplayFile& replay, const std::filesystem::path& dataDir,
                         std::string& error) {
    // The result of creating the folder is not examined; the writes below decide success.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    for (const auto& [name, bytes] : replay.files) {
        if (!WriteFileAtomic(dataDir / name, bytes)) {
            error = "cannot restore " + (dataDir / name).string();
            return false;
        }
    }
    return true;
}

// Keeps references only, so the engine and the replay must outlive the player.
ReplayPlayer::ReplayPlayer(Engine& engine, const ReplayFile& replay)
    : engine_(engine), replay_(replay) {
    // Before the game boots, as in the recorded session: the first scenes lay out for this screen.
    engine_.system<Screen>().SetSize(replay.header.screenWidth, replay.header.screenHeight);
    engine_.system<InputRecorder>();
}

bool ReplayPlayer::StepTo(std::int64_t tick) {
    const auto& recorder = engine_.system<InputRecorder>();
    // Does nothing when the tick is already reached, so inputs sharing a tick run back to back.
    // From 10 to 12 it takes two steps, checking after each one.
    while (engine_.time().frameCount() < tick) {
        engine_.StepFrames(1);
        if (recorder.mismatch()) {
            return false;
        }
    }
    return true;
}

ReplayOutcome ReplayPlayer::Run() {
    ReplayOutcome outcome;
    InputRecorder& recorder = engine_.system<InputRecorder>();
    if (!engine_.manualClock()) {
        outcome.error = "a replay runs on the manual clock";
        return outcome;
    }
    if (engine_.time().frameCount() != 0) {
        outcome.error = "a replay starts before the first tick";
        return outcome;
    }
    // Must come before any step, or early checkpoints would pass without being compared.
    recorder.Expect(replay_.checkpoints, replay_.header.systemClock);
    bool same = true;
    for (const InputCommand& command : replay_.inputs) {
        if (!(same = StepTo(command.frame))) {
            break;
        }
        if (replay_.header.systemClock) {
            // The wall clock moved on its own while the session ran: it reads as it did then.
            engine_.manualClock()->SetUtc(DateTime(command.wallClockMicros));
        }
        recorder.Apply(command);
    }
    // Steps on past the last input so that later checkpoints are checked too. A recording without
    // an end line skips the final comparison.
    if (same && (same = StepTo(replay_.lastTick())) && replay_.end) {
        const StateHash now = recorder.Hash();
        if (auto part = replay_.end->hash.FirstDifference(now)) {
            outcome.mismatch = ReplayMismatch{now.tick, *part, replay_.end->hash, now};
            same = false;
        }
    }
    // A difference in the end hash is already filled in; one found while stepping is held by the
    // recorder.
    if (!same && !outcome.mismatch) {
        outcome.mismatch = recorder.mismatch();
    }
    outcome.ticks = engine_.time().frameCount();
    // With 10 agreeing checkpoints and an agreeing end hash this gives 11.
    outcome.checkpoints = recorder.checkedCount() + (same && replay_.end ? 1 : 0);
    outcome.ok = same;
    return outcome;
}

}  // namespace engine
