// Replays of recorded sessions: each one in a fresh game of its own, beside any game that runs.
#include "replay_main.hpp"

#include <iostream>

#include "core/game.hpp"
#include "engine/input/input_recorder.hpp"
#include "engine/log/log.hpp"
#include "engine/storage/file_io.hpp"
#include "engine/storage/paths.hpp"
#include "engine/storage/scratch_folder.hpp"

namespace velmora::app {

namespace {

// Strips only the end of the text, so "1.4\r\n" becomes "1.4" while leading blanks and tabs stay.
// Without it a line ending in the build file would fail the exact comparison in ReplaySession.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

engine::ReplayOutcome ReplaySession(const std::filesystem::path& file,
                                    const std::string& contentDir) {
    engine::ReplayOutcome outcome;
    engine::ReplayFile replay;
    if (!engine::ReadReplayFile(file, replay, outcome.error)) {
        return outcome;
    }
    // Declared before the game, so it is destroyed after it and the folder outlasts everything
    // that uses it.
    engine::ScratchFolder folder("velmora-replay-");  // the replay's player files
    const auto content = engine::Paths::Resolve("velmora", folder.path(), contentDir).contentPath;
    // A version file that cannot be read counts as an empty build, which matches only a recording
    // whose header is empty too.
    const std::string build = Trimmed(engine::ReadFile(content / "build_version.txt").value_or(""));
    if (build != replay.header.build) {
        outcome.error = "recorded with build " + replay.header.build + ", this is build " + build;
        return outcome;
    }
    if (engine::ContentDigest(content) != replay.header.contentDigest) {
        outcome.error = "recorded with other content (digest " + replay.header.contentDigest +
                        ") than " + content.string();
        return outcome;
    }
    // The files go in before the game is constructed, since its options name this same folder.
    if (!engine::RestoreSessionFiles(replay, folder.path(), outcome.error)) {
        return outcome;
    }
    Game game(engine::ReplayEngineOptions(replay, folder.path(), contentDir));
    // The adverts the session had (older files say "none": they were made before there were any).
    if (const auto ads = replay.header.environment.find("ads");
        ads != replay.header.environment.end()) {
        // An unrecognised value falls back to Local; with no entry at all the game keeps the mode
        // it was constructed with.
        game.SetAdsMode(ParseAdsMode(ads->second).value_or(AdsMode::Local));
    }
    engine::ReplayPlayer player(game.engine(), replay);
    game.Boot();
    outcome = player.Run();
    return outcome;
}

int RunReplay(const std::filesystem::path& file, const std::string& contentDir) {
    const engine::ReplayOutcome outcome = ReplaySession(file, contentDir);
    // Json() must give an object with at least one member: substr(1) drops its opening brace so
    // that "ok" can lead, turning {"a":1} into {"ok":true,"a":1}.
    std::cout << "{\"ok\":" << (outcome.ok ? "true" : "false") << "," << outcome.Json().substr(1)
              << "\n";
    if (!outcome.ok) {
        std::cerr << "velmora: replay " << file.string() << ": " << outcome.Describe() << "\n";
    }
    // Only the error text tells a differing replay from one that could not run, so each refusal
    // above has to fill it in: a build mismatch does, and exits with 2.
    return outcome.ok ? 0 : outcome.error.empty() ? 1 : 2;
}

}  // namespace velmora::app
