/*
 * Records one fixed session to a replay file, plays it back on a fresh engine and compares state
 * hashes on the way and at the end. Record and Replay are the two halves: both build the same
 * scene, and the file carries the seed, the settings and the inputs from one to the other. Other
 * tests alter or damage that file to see where a replay stops or why it is refused, and the last
 * one reaches the same features through driver commands.
 */
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/replay_scene.hpp"
#include "common/test_game.hpp"
#include "engine/app/application_events.hpp"
#include "engine/automation/driver.hpp"
#include "engine/automation/replay_commands.hpp"
#include "engine/input/input_recorder.hpp"
#include "engine/input/input_router.hpp"
#include "engine/input/replay_player.hpp"
#include "engine/storage/file_io.hpp"
#include "engine/ui/screen.hpp"

namespace velmora::testing {
namespace {

// Plays one fixed session on a fresh engine: taps from the first tick on, a drag, the back key,
// a trip to the background, a clock change and a resize, spread over about five seconds.
void PlaySession(engine::Engine& eng) {
    // The steps add up to 37 + 50 + 2 + 40 + 30 + 61 + 75 = 295 ticks, with 12 inputs between
    // them. The tests below rely on both totals, on the order of the inputs and on the tap after
    // tick 220 being inputs[9], so a change here means changing them too.
    auto& input = eng.system<engine::InputRouter>();
    auto& recorder = eng.system<engine::InputRecorder>();
    input.TapAt(20, 20);  // before the first tick
    eng.StepFrames(37);
    input.TapNamed("Play");
    eng.StepFrames(50);
    input.Press({10, 10});
    eng.StepFrames(2);
    input.Move({60, 40});
    input.Release({60, 40});
    eng.StepFrames(40);
    eng.system<engine::ApplicationEvents>().Raise(engine::ApplicationEvent::BackPressed);
    eng.system<engine::ApplicationEvents>().Raise(engine::ApplicationEvent::WentToBackground);
    eng.StepFrames(30);
    eng.system<engine::ApplicationEvents>().Raise(engine::ApplicationEvent::Returned);
    // Clock and size changes go through the recorder's Apply, which both carries them out and puts
    // them among the recorded inputs. This one comes after tick 159, so the first checkpoint to
    // see it is tick 180.
    engine::InputCommand clock;
    clock.kind = engine::InputCommandKind::SetClock;
    clock.utcMicros = engine::DateTime::FromCivil(2026, 6, 1, 12, 0, 0).micros();
    recorder.Apply(clock);
    eng.StepFrames(61);
    input.TapAt(100, 50);
    engine::InputCommand resize;
    resize.kind = engine::InputCommandKind::Resize;
    resize.width = 800;
    resize.height = 600;
    recorder.Apply(resize);
    eng.StepFrames(75);
    input.TapAt(100, 50);
}

// Records PlaySession into `file` and returns the final hash.
engine::StateHash Record(const std::filesystem::path& dataDir, const std::filesystem::path& file) {
    engine::Engine eng(TestOptions(dataDir));
    auto& recorder = eng.system<engine::InputRecorder>();
    // Set and flushed before the session begins, so that the settings file is there to be recorded
    // and Replay can check that it came back.
    eng.settings().SetString("language", "fr");
    eng.settings().Flush();
    recorder.BeginSession();
    std::string error;
    EXPECT_TRUE(recorder.StartFile(file, error)) << error;
    // The scene is built after recording has started but before the first tick, and Replay keeps
    // to that order as well.
    BuildReplayScene(eng);
    PlaySession(eng);
    // Taken with no step after the last tap, so it describes the same moment as the end entry in
    // the file.
    const engine::StateHash end = recorder.Hash();
    EXPECT_TRUE(recorder.StopFile());
    return end;
}

// Holds plain copies, because the engine and its directory are gone by the time Replay returns.
struct Replayed {
    engine::ReplayOutcome outcome;
    engine::StateHash end;
    TallyCounts tally;
};

Replayed Replay(const engine::ReplayFile& file) {
    TempDir dir;
    std::string error;
    // The files have to be in place before the engine is made, so that it starts from the recorded
    // settings.
    EXPECT_TRUE(engine::RestoreSessionFiles(file, dir.path(), error)) << error;
    engine::Engine eng(engine::ReplayEngineOptions(file, dir.path(), {}));
    engine::ReplayPlayer player(eng, file);
    InputTally& tally = BuildReplayScene(eng);
    Replayed out;
    out.outcome = player.Run();
    out.end = eng.system<engine::InputRecorder>().Hash();
    // The tally belongs to the scene, so its counts are copied out while the engine still exists.
    out.tally = tally.counts;
    EXPECT_EQ(eng.settings().GetString("language"), "fr") << "the settings were restored";
    return out;
}

class ReplayTest : public ::testing::Test {
protected:
    // Reads the file anew on each call, so a test can alter its copy without touching the next
    // one.
    engine::ReplayFile Load() {
        engine::ReplayFile file;
        std::string error;
        EXPECT_TRUE(engine::ReadReplayFile(path_, file, error)) << error;
        return file;
    }
    // Must stay declared before path_, whose initializer uses it; members are initialized in the
    // order of declaration.
    TempDir dir_;
    TempDir data_;
    std::filesystem::path path_ = dir_.path() / "session.replay";
};

TEST_F(ReplayTest, ARecordedSessionReplaysToTheSameHashesAndEndState) {
    const engine::StateHash recordedEnd = Record(data_.path(), path_);
    const engine::ReplayFile file = Load();
    EXPECT_EQ(file.header.seed, kTestSeed);
    EXPECT_EQ(file.files.count("settings.json"), 1u);
    // Four taps, three steps of the drag, three application events, one clock change and one
    // resize.
    EXPECT_EQ(file.inputs.size(), 12u);
    // Checkpoints fall at ticks 60, 120, 180 and 240; the next would be 300, after the session has
    // ended.
    ASSERT_EQ(file.checkpoints.size(), 4u) << "one hash every 60 ticks of 295";
    ASSERT_TRUE(file.end);
    EXPECT_EQ(file.end->hash, recordedEnd);

    const Replayed replayed = Replay(file);
    EXPECT_TRUE(replayed.outcome.ok) << replayed.outcome.Describe();
    // The four checkpoints and the end hash are all compared.
    EXPECT_EQ(replayed.outcome.checkpoints, 5);
    EXPECT_EQ(replayed.outcome.ticks, recordedEnd.tick);
    EXPECT_EQ(replayed.end, recordedEnd);
    // The tap taken before the first tick and the one after tick 37 land on their own ticks.
    EXPECT_EQ(replayed.tally.clicks, 5);
    EXPECT_EQ(replayed.tally.backs, 1);
    // The last tap comes after the final step, so the replay must still deliver it on tick 295
    // before it finishes.
    EXPECT_EQ(replayed.tally.lastClickTick, 295);
}

TEST_F(ReplayTest, TwoRecordingsOfOneSessionAreTheSame) {
    TempDir otherData;
    const auto other = dir_.path() / "again.replay";
    // The two runs use different data directories, so equal files also show that no directory path
    // gets into a recording.
    Record(data_.path(), path_);
    Record(otherData.path(), other);
    // The fallbacks differ on purpose: two failed reads would otherwise compare equal.
    const std::string first = engine::ReadFile(path_).value_or("a");
    EXPECT_EQ(first, engine::ReadFile(other).value_or("b"));
    // Makes sure that the equal files contain hashes and not just inputs.
    EXPECT_NE(first.find("\"type\":\"hash\""), std::string::npos);
}

TEST_F(ReplayTest, AnAlteredInputStopsTheReplayAtTheFirstCheckpointAfterIt) {
    Record(data_.path(), path_);
    struct Case {
        const char* what;
        std::function<void(engine::ReplayFile&)> alter;
        std::int64_t tick;
        engine::StatePart part;
    };
    // Each case names the first checkpoint that can show the change and the part of the state
    // expected to differ there.
    const std::vector<Case> cases = {
        // The tap after tick 220 moved to tick 230: the hashes of ticks 60 to 180 still agree.
        {"later tap", [](engine::ReplayFile& f) { f.inputs[9].frame = 230; }, 240,
         engine::StatePart::Components},
        {"missed tap",
         [](engine::ReplayFile& f) {
             // Moves the very first tap away from (20, 20), so the replay already differs at tick
             // 60.
             f.inputs[0].position = {500, 500};
         },
         60, engine::StatePart::Components},
        {"other clock",
         [](engine::ReplayFile& f) {
             for (auto& c : f.inputs) {
                 if (c.kind == engine::InputCommandKind::SetClock) {
                     // A single microsecond is enough to be noticed, and it must be blamed on the
                     // clock.
                     c.utcMicros += 1;
                 }
             }
         },
         180, engine::StatePart::Clock},
        {"other seed", [](engine::ReplayFile& f) { f.header.seed += 1; }, 60,
         engine::StatePart::Tree},
    };
    for (const Case& c : cases) {
        engine::ReplayFile file = Load();
        c.alter(file);
        const Replayed replayed = Replay(file);
        EXPECT_FALSE(replayed.outcome.ok) << c.what;
        // An assertion, since the lines below dereference the mismatch.
        ASSERT_TRUE(replayed.outcome.mismatch) << c.what;
        EXPECT_EQ(replayed.outcome.mismatch->tick, c.tick) << c.what;
        EXPECT_EQ(replayed.outcome.mismatch->part, c.part) << c.what;
        EXPECT_EQ(replayed.outcome.ticks, c.tick) << c.what << ": played on past the difference";
        EXPECT_NE(replayed.outcome.Describe().find("tick " + std::to_string(c.tick)),
                  std::string::npos)
            << replayed.outcome.Describe();
    }
}

TEST_F(ReplayTest, ADamagedFileIsRefusedNamingItsLine) {
    Record(data_.path(), path_);
    const std::string good = engine::ReadFile(path_).value_or("");
    const std::string header = good.substr(0, good.find('\n') + 1);
    struct Case {
        std::string text;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"", "empty"},
        {"{\"type\":\"input\",\"tick\":1,\"kind\":\"back\"}\n", "line 1: a replay starts"},
        {header + "{\"type\":\"file\",\"name\":\"../x\",\"base64\":\"\"}\n", "line 2"},
        {header + "{\"type\":\"file\",\"name\":\"data.dat\",\"base64\":\"@@@=\"}\n", "base64"},
        {header + "{\"type\":\"input\",\"tick\":5,\"kind\":\"back\",\"wall\":0}\n" +
             "{\"type\":\"input\",\"tick\":4,\"kind\":\"back\",\"wall\":0}\n",
         "line 3: tick 4"},
        {header + "{\"type\":\"input\",\"tick\":5,\"kind\":\"jump\",\"wall\":0}\n",
         "unknown input kind"},
        {header + "{\"type\":\"input\",\"tick\":5,\"kind\":\"tap-at\",\"wall\":0,\"x\":1}\n",
         "\"y\""},
        {header + "[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]\n", "line 2"},
        // Numbers that do not fit their field are refused, never converted.
        {header + "{\"type\":\"input\",\"tick\":1.5e30,\"kind\":\"back\",\"wall\":0}\n",
         "\"tick\" is not a whole number"},
        {header + "{\"type\":\"input\",\"tick\":2.5,\"kind\":\"back\",\"wall\":0}\n",
         "\"tick\" is not a whole number"},
        {std::regex_replace(header, std::regex(R"("screen":\[1280,720\])"),
                            R"("screen":[1e30,720])"),
         "\"screen\" is not a list of whole numbers"},
    };
    for (const Case& c : cases) {
        engine::ReplayFile file;
        std::string error;
        EXPECT_FALSE(engine::ParseReplay(c.text, file, error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(ReplayCommandsTest, HashRecordAndReplayAnswerOverTheDriver) {
    TempDir dir;
    engine::Engine eng(TestOptions(dir.path()));
    BuildReplayScene(eng);
    engine::Driver driver(eng);
    std::filesystem::path ran;
    // Stands in for starting a game: it keeps the path it was given and returns a fixed error,
    // which must come back in the driver's answer.
    engine::RegisterReplayCommands(driver, eng, [&ran](const std::filesystem::path& file) {
        ran = file;
        engine::ReplayOutcome outcome;
        outcome.error = "no game here";
        return outcome;
    });
    const std::string file = (dir.path() / "s.replay").string();
    // Sent before any frame, since a recording can only begin with the session.
    EXPECT_NE(driver.Execute("record " + engine::Driver::Quote(file)).find("\"ok\":true"),
              std::string::npos);
    driver.Execute("frames 3");
    const std::string hash = driver.Execute("hash");
    EXPECT_NE(hash.find("\"tick\":3"), std::string::npos) << hash;
    // No frame runs between the command and this reading, so both describe tick 3.
    EXPECT_NE(
        hash.find("\"hash\":\"" +
                  engine::StateHash::Hex(eng.system<engine::InputRecorder>().Hash().combined()) +
                  "\""),
        std::string::npos)
        << hash;
    EXPECT_NE(driver.Execute("record stop").find("\"stopped\""), std::string::npos);
    // A second stop has nothing left to close and must say so.
    EXPECT_NE(driver.Execute("record stop").find("not recording"), std::string::npos);
    EXPECT_NE(engine::ReadFile(file).value_or("").find("\"type\":\"end\",\"tick\":3"),
              std::string::npos);
    EXPECT_NE(driver.Execute("replay " + engine::Driver::Quote(file)).find("no game here"),
              std::string::npos);
    // The path survives being quoted for the command and read back from it.
    EXPECT_EQ(ran, file);

    TempDir late;
    engine::Engine running(TestOptions(late.path()));
    engine::Driver lateDriver(running);
    // With no function to run a replay, the replay command must answer that it cannot start one.
    engine::RegisterReplayCommands(lateDriver, running, nullptr);
    running.StepFrames(2);
    EXPECT_NE(lateDriver.Execute("record " + engine::Driver::Quote(file)).find("with the session"),
              std::string::npos)
        << "a file begun after the first tick would miss the session's start";
    EXPECT_NE(lateDriver.Execute("replay " + engine::Driver::Quote(file)).find("cannot start"),
              std::string::npos);
}

}  // namespace
}  // namespace velmora::testing
