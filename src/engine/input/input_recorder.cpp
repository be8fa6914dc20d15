/*
 * Turns the inputs of a session into text lines and, in the other direction, performs recorded
 * inputs and checks their outcome. BeginSession captures the starting state; from then on Record
 * stamps each input with the current tick and clock, and AddLine keeps it in the journal and in
 * the open file. Apply hands a recorded command to the system that would have received it live.
 * OnTickEnd computes a state hash at checkpoint ticks, which goes to the journal, is compared with
 * the hashes given to Expect, or both.
 */
#include "engine/input/input_recorder.hpp"

#include "engine/app/application_events.hpp"
#include "engine/input/input_router.hpp"
#include "engine/log/log.hpp"
#include "engine/storage/file_io.hpp"
#include "engine/ui/screen.hpp"

namespace engine {

namespace {

// Strips only trailing spaces and line ends, so "1.4 \r\n" becomes "1.4" while leading blanks
// stay.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

InputCommandKind KindOf(ApplicationEvent event) {
    switch (event) {
        case ApplicationEvent::WentToBackground:
            return InputCommandKind::Background;
        case ApplicationEvent::Returned:
            return InputCommandKind::Foreground;
        case ApplicationEvent::BackPressed:
            return InputCommandKind::Back;
    }
    // Reached only by a value that is none of the three enumerators.
    return InputCommandKind::Back;
}

}  // namespace

InputRecorder::InputRecorder(Engine& engine) : engine_(engine) {
    // StateHash is the highest hook order, so the hash covers what the other end-of-frame hooks of
    // the tick changed. The callback holds `this`, which is why the destructor has to remove it.
    hook_ =
        engine_.AddFrameHook(FramePhase::EndOfFrame, HookOrder::StateHash, [this] { OnTickEnd(); });
}

InputRecorder::~InputRecorder() {
    engine_.RemoveFrameHook(hook_);
    if (out_.is_open()) {
        // The scenes are gone by now, so there is no final hash to give; the checkpoints stand.
        Log::Warn("replay ", outPath_.string(), " closed without its end line");
        out_.close();
    }
}

// The header and file contents are captured once, here. A file started much later still opens with
// the state the session began from.
void InputRecorder::BeginSession() {
    if (begun_) {
        return;
    }
    begun_ = true;
    // Without a manual clock the session runs on real time, and Hash then leaves the wall clock
    // out.
    systemClock_ = engine_.manualClock() == nullptr;
    header_.seed = engine_.random().seed();
    header_.startUtcMicros = engine_.time().UtcNow().micros();
    header_.localOffsetMicros = engine_.timeSource().LocalOffsetMicros();
    const Screen& screen = engine_.system<Screen>();
    header_.screenWidth = screen.width();
    header_.screenHeight = screen.height();
    header_.systemClock = systemClock_;
    for (const char* name : kSessionFiles) {
        // A player's file that cannot be read gets no line in the journal.
        if (auto bytes = ReadFile(engine_.paths().persistentDataPath / name)) {
            fileLines_.push_back(ReplayFileLine(name, *bytes));
        }
    }
    // Application events reach the game through their signal, whoever raises them.
    appEvents_ =
        engine_.system<ApplicationEvents>().onEvent.AddListener([this](ApplicationEvent event) {
            InputCommand command;
            command.kind = KindOf(event);
            Record(std::move(command));
        });
}

void InputRecorder::SetEnvironment(const std::string& key, const std::string& value) {
    // StartFile writes the header once, so a value has to be set before it to appear in that file.
    header_.environment[key] = value;
}

std::string InputRecorder::HeaderLine() const {
    // Works on a copy: the build and content digest are read again on each call and never stored
    // in header_.
    ReplayHeader header = header_;
    const auto& content = engine_.paths().contentPath;
    header.build = Trimmed(ReadFile(content / "build_version.txt").value_or(""));
    header.contentDigest = ContentDigest(content);
    return ReplayHeaderLine(header);
}

std::string InputRecorder::JournalText() const {
    std::string text = HeaderLine() + '\n';
    for (const auto& line : fileLines_) {
        text += line + '\n';
    }
    for (const auto& line : journal_) {
        text += line + '\n';
    }
    return text;
}

bool InputRecorder::StartFile(const std::filesystem::path& path, std::string& error) {
    if (out_.is_open()) {
        error = "already recording to " + outPath_.string();
        return false;
    }
    if (!begun_) {
        // Inputs of ticks already run were not journalled, so a late start could not replay. After
        // 12 ticks the error says the session began 12 ticks ago.
        if (engine_.time().frameCount() != 0) {
            error = "a recording starts with the session; this one began " +
                    std::to_string(engine_.time().frameCount()) + " ticks ago";
            return false;
        }
        // The session stays begun even if opening the file fails below, so a later call can try
        // another path.
        BeginSession();
    }
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write " + path.string();
        return false;
    }
    outPath_ = path;
    // Writes everything journalled so far; AddLine appends from here on, so the file holds the
    // whole session whenever it was started.
    out_ << JournalText();
    out_.flush();
    Log::Info("recording the session to ", path.string());
    return true;
}

std::optional<std::filesystem::path> InputRecorder::StopFile() {
    if (!out_.is_open()) {
        return std::nullopt;
    }
    const ReplayCheckpoint end{Hash(), engine_.time().UtcNow().micros()};
    // The end line goes to the file alone. The journal continues, and a later StartFile writes the
    // full session again without a stray end in its middle.
    out_ << ReplayHashLine(end, true) << '\n';
    out_.close();
    Log::Info("recording ", outPath_.string(), " ends at tick ", end.hash.tick);
    // Returns the path and leaves outPath_ empty in one step.
    return std::exchange(outPath_, {});
}

void InputRecorder::AddLine(std::string line) {
    if (out_.is_open()) {
        // The file is written first, because the move below empties `line`.
        out_ << line << '\n';
    }
    journal_.push_back(std::move(line));
}

void InputRecorder::Record(InputCommand command) {
    // Inputs that arrive before the session begins are dropped.
    if (!begun_) {
        return;
    }
    // Overwrites whatever stamp the command carried, so an input performed by Apply is journalled
    // at this session's tick and not at its old one.
    command.frame = engine_.time().frameCount();
    command.wallClockMicros = engine_.time().UtcNow().micros();
    AddLine(ReplayInputLine(command));
}

bool InputRecorder::RunGameCommand(const std::string& text) {
    // The handler runs before anything is recorded, so a refused command leaves no trace in the
    // journal.
    if (!gameCommands_ || !gameCommands_(text)) {
        return false;
    }
    InputCommand command;
    command.kind = InputCommandKind::Game;
    command.name = text;
    Record(command);
    return true;
}

void InputRecorder::Apply(const InputCommand& command) {
    switch (command.kind) {
        case InputCommandKind::TapAt:
        case InputCommandKind::TapNamed:
        case InputCommandKind::Press:
        case InputCommandKind::Move:
        case InputCommandKind::Release:
        case InputCommandKind::Scroll:
            // No Record here: the router reports each command it executes to this recorder, and a
            // second call would journal it twice.
            engine_.system<InputRouter>().Execute(command);
            return;
        case InputCommandKind::Back:
            // The listener added in BeginSession records application events, so these three cases
            // only raise them.
            engine_.system<ApplicationEvents>().Raise(ApplicationEvent::BackPressed);
            return;
        case InputCommandKind::Background:
            engine_.system<ApplicationEvents>().Raise(ApplicationEvent::WentToBackground);
            return;
        case InputCommandKind::Foreground:
            engine_.system<ApplicationEvents>().Raise(ApplicationEvent::Returned);
            return;
        case InputCommandKind::SetClock:
            // Only a manual clock can be set. On the system clock the command is neither applied
            // nor journalled.
            if (ManualTimeSource* clock = engine_.manualClock()) {
                clock->SetUtc(DateTime(command.utcMicros));
                Record(command);
            } else {
                Log::Warn("a recorded clock change needs the manual clock; ignored");
            }
            return;
        case InputCommandKind::Resize:
            engine_.system<Screen>().SetSize(command.width, command.height);
            Record(command);
            return;
        case InputCommandKind::LoadScene:
            if (sceneLoader_) {
                sceneLoader_(command.name);
                Record(command);
            } else {
                Log::Warn("a recorded change to scene '", command.name,
                          "' has no scene loader; ignored");
            }
            return;
        case InputCommandKind::Game:
            if (!gameCommands_) {
                Log::Warn("the recorded game command '", command.name, "' has no handler; ignored");
            } else if (gameCommands_(command.name)) {
                Record(command);
            } else {
                Log::Warn("the recorded game command '", command.name, "' was refused");
            }
            return;
    }
}

StateHash InputRecorder::Hash() const {
    // Real time differs from run to run, so a session on the system clock would never match if its
    // hash included the clock.
    return ComputeStateHash(engine_, StateHashOptions{.wallClock = !systemClock_});
}

void InputRecorder::Expect(std::vector<ReplayCheckpoint> checkpoints, bool followWallClock) {
    expected_ = std::move(checkpoints);
    nextExpected_ = 0;
    followWallClock_ = followWallClock;
    // Hashes must be computed by the rule of the recording. BeginSession sets this flag too, so
    // Expect has to come after it for this value to hold.
    systemClock_ = followWallClock;
    mismatch_.reset();
    checked_ = 0;
}

void InputRecorder::OnTickEnd() {
    const std::int64_t tick = engine_.time().frameCount();
    if (tick % kCheckpointTicks != 0) {
        return;
    }
    // A kept mismatch ends checking for good, until Expect resets it.
    const bool checking = !mismatch_ && nextExpected_ < expected_.size();
    if (!begun_ && !checking) {
        return;
    }
    // Hashing is put off until a journal or a comparison needs it, and one result serves both.
    const ReplayCheckpoint now{Hash(), engine_.time().UtcNow().micros()};
    if (begun_) {
        AddLine(ReplayHashLine(now));
        if (out_.is_open()) {
            // Flushing at each checkpoint limits what an abrupt exit can lose to the lines since
            // the previous one.
            out_.flush();
        }
    }
    if (!checking) {
        return;
    }
    // Skips checkpoints whose tick has passed, which relies on ascending order. With 60, 120 and
    // 180 expected and checking begun at tick 130, tick 180 passes over the first two and compares
    // the third.
    while (nextExpected_ < expected_.size() && expected_[nextExpected_].hash.tick < tick) {
        ++nextExpected_;
    }
    if (nextExpected_ >= expected_.size() || expected_[nextExpected_].hash.tick != tick) {
        return;
    }
    const ReplayCheckpoint& want = expected_[nextExpected_++];
    if (auto part = want.hash.FirstDifference(now.hash)) {
        mismatch_ = ReplayMismatch{tick, *part, want.hash, now.hash};
        return;
    }
    ++checked_;
    // The recording ran on real time while the replay's clock is manual, so after each match the
    // clock is set to the recorded moment to stop the two drifting apart.
    if (followWallClock_) {
        if (ManualTimeSource* clock = engine_.manualClock()) {
            clock->SetUtc(DateTime(want.utcMicros));
        }
    }
}

}  // namespace engine
