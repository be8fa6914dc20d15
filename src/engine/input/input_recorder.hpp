#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/state_hash.hpp"
#include "engine/engine.hpp"
#include "engine/event/connection.hpp"
#include "engine/input/input_command.hpp"
#include "engine/input/replay_file.hpp"

namespace engine {

// A checkpoint of a replay that came out differently.
struct ReplayMismatch {
    std::int64_t tick = 0;
    StatePart part = StatePart::Tree;
    StateHash expected;
    StateHash actual;
};

// The one place every input of the game passes through: the input router's pointer commands,
// the application's back key and background/foreground changes, wall-clock changes and screen
// resizes. Once a session has begun it keeps a journal of the session (its start, the player's
// files as they were then, every input with its tick and a state hash every 60 ticks), which
// StartFile writes out as a replay file and keeps appending to. During a replay it checks the
// recorded hashes instead. Reached as engine.system<InputRecorder>().
class InputRecorder : public EngineSystem {
public:
    static constexpr std::int64_t kCheckpointTicks = 60;
    // The player's files a replay restores, in the data folder.
    static constexpr const char* kSessionFiles[] = {"data.dat", "settings.json"};

    explicit InputRecorder(Engine& engine);
    ~InputRecorder() override;

    // Starts the session journal: the seed, clock and screen now and the player's files as they
    // are now. Call it before the game boots; a session begins once.
    void BeginSession();
    bool sessionBegun() const { return begun_; }
    // A fact about the outside world that the replay file's header keeps (remote
    // configuration's answer, adverts).
    void SetEnvironment(const std::string& key, const std::string& value);

    // Writes the journal so far to `path` and appends to it until StopFile. A session that has
    // not begun begins now, which is only possible before the first tick.
    bool StartFile(const std::filesystem::path& path, std::string& error);
    // Ends the file with the final state hash. Returns the path written, if a file was open.
    std::optional<std::filesystem::path> StopFile();
    bool isWritingFile() const { return out_.is_open(); }

    // Notes one input the game took, with the current tick.
    void Record(InputCommand command);
    // Performs a recorded input as the game would have received it.
    void Apply(const InputCommand& command);
    // How the game changes scene when a recorded LoadScene replays (the engine does not know the
    // game's scene flow); the game records the LoadScene once its change has begun.
    void SetSceneLoader(std::function<void(const std::string&)> loader) {
        sceneLoader_ = std::move(loader);
    }
    // How the game carries out a command of its own (InputCommandKind::Game) when one replays:
    // the handler reads the command's text and answers whether it did it. The game records the
    // command once it has carried it out, as for a scene change.
    void SetGameCommandHandler(std::function<bool(const std::string&)> handler) {
        gameCommands_ = std::move(handler);
    }
    // Carries out a game command through the handler and records it; false when there is no
    // handler or it refused.
    bool RunGameCommand(const std::string& text);

    // The state hash now, with this session's clock rule.
    StateHash Hash() const;
    // Checks these hashes at their ticks from now on (a replay); the first mismatch is kept and
    // checking stops there.
    void Expect(std::vector<ReplayCheckpoint> checkpoints, bool followWallClock);
    const std::optional<ReplayMismatch>& mismatch() const { return mismatch_; }
    // Checkpoints compared so far in this replay.
    int checkedCount() const { return checked_; }

    // The journal as a replay document, whether or not a file is being written.
    std::string JournalText() const;

private:
    void OnTickEnd();
    void AddLine(std::string line);
    std::string HeaderLine() const;

    Engine& engine_;
    int hook_ = 0;
    Connection appEvents_;  // application events, recorded once the session begins
    bool begun_ = false;
    bool systemClock_ = false;
    ReplayHeader header_;
    std::vector<std::string> fileLines_;
    std::vector<std::string> journal_;  // input and hash lines
    std::function<void(const std::string&)> sceneLoader_;
    std::function<bool(const std::string&)> gameCommands_;
    std::ofstream out_;
    std::filesystem::path outPath_;

    std::vector<ReplayCheckpoint> expected_;
    std::size_t nextExpected_ = 0;
    bool followWallClock_ = false;
    std::optional<ReplayMismatch> mismatch_;
    int checked_ = 0;
};

}  // namespace engine
