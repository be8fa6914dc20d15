#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/run_velmora.hpp"
#include "common/test_game.hpp"
#include "engine/storage/file_io.hpp"

namespace velmora::testing {
namespace {

// A player's session recorded by the executable (a scene change the driver asked for included)
// replays in a fresh game to the same hashes, from the command line and from the driver; a
// recording whose clock change was altered stops at the first hash after it and says where.
TEST(ReplaySessionTest, ARecordedSessionReplaysAndAnAlteredOneStopsWhereItDiffers) {
    TempDir dir;
    const auto file = dir.path() / "session.replay";
    const RunResult recorded = RunVelmora("--headless --seed 11 --record " + Quoted(file) +
                                              " --data-dir " + Quoted(dir.path() / "data"),
                                          "wait 5\n"
                                          "tap PlayButton\n"
                                          "wait 3\n"
                                          "set-clock 2026-03-01T10:00:00Z\n"
                                          "app background\n"
                                          "app foreground\n"
                                          "load Menu\n"
                                          "wait 4\n"
                                          "scene\n"
                                          "hash\n"
                                          "quit\n",
                                          dir.path());
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    EXPECT_NE(recorded.out.find("\"hash\":\""), std::string::npos) << recorded.out;
    EXPECT_NE(recorded.out.find("\"active\":\"Menu\""), std::string::npos) << recorded.out;
    const std::string text = engine::ReadFile(file).value_or("");
    ASSERT_NE(text.find("\"seed\":11"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("\"remoteConfig\":"), std::string::npos)
        << "the header says what the boot learnt of the outside world: " << text.substr(0, 400);
    ASSERT_NE(text.find("\"type\":\"end\",\"tick\":720"), std::string::npos);
    EXPECT_NE(text.find("\"kind\":\"load\""), std::string::npos) << "the scene change is recorded";

    const RunResult replayed = RunVelmora("--headless --replay " + Quoted(file), "", dir.path());
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_NE(replayed.out.find("{\"ok\":true,\"ticks\":720,\"checkpoints\":13"), std::string::npos)
        << replayed.out;

    const RunResult fromDriver = RunVelmora("--headless --data-dir " + Quoted(dir.path() / "other"),
                                            "replay \"" + file.string() + "\"\nquit\n", dir.path());
    EXPECT_NE(fromDriver.out.find("\"command\":\"replay\",\"ticks\":720"), std::string::npos)
        << fromDriver.out;

    // The clock change came after tick 480; the hash of tick 540 is the first to see it.
    std::string altered = text;
    const std::string clock = "\"utc\":1772359200000000";
    const auto at = altered.find(clock);
    ASSERT_NE(at, std::string::npos) << text;
    altered.replace(at, clock.size(), "\"utc\":1772359260000000");
    const auto alteredFile = dir.path() / "altered.replay";
    ASSERT_TRUE(engine::WriteFileAtomic(alteredFile, altered));
    const RunResult differs =
        RunVelmora("--headless --replay " + Quoted(alteredFile), "", dir.path());
    EXPECT_EQ(differs.status, 1);
    EXPECT_NE(differs.out.find("\"ok\":false,\"ticks\":540,"), std::string::npos) << differs.out;
    EXPECT_NE(differs.err.find("differs at tick 540 in the"), std::string::npos) << differs.err;
}

TEST(ReplaySessionTest, ABadSeedOrAMissingReplayIsRefused) {
    TempDir dir;
    EXPECT_EQ(RunVelmora("--headless --seed -3", "", dir.path()).status, 2);
    EXPECT_EQ(RunVelmora("--headless --seed 12x", "", dir.path()).status, 2);
    const RunResult missing =
        RunVelmora("--headless --replay " + Quoted(dir.path() / "none.replay"), "", dir.path());
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}

// A replay cut off in the middle of a line, made by another build or with other content is
// refused with one line that says which, and nothing is played. (One that merely lacks its end
// line, a session that was killed, still plays up to its last hash.)
TEST(ReplaySessionTest, ATruncatedOrForeignReplayIsRefusedWithOneLine) {
    TempDir dir;
    const auto file = dir.path() / "session.replay";
    const RunResult recorded = RunVelmora("--headless --seed 5 --record " + Quoted(file) +
                                              " --data-dir " + Quoted(dir.path() / "data"),
                                          "wait 3\ntap PlayButton\nwait 2\nquit\n", dir.path());
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string text = engine::ReadFile(file).value_or("");
    ASSERT_FALSE(text.empty());

    auto replaced = [&](const std::string& what, const std::string& with) {
        std::string altered = text;
        const auto at = altered.find(what);
        EXPECT_NE(at, std::string::npos) << what;
        if (at != std::string::npos) {
            altered.replace(at, what.size(), with);
        }
        return altered;
    };
    const std::string digestKey = "\"contentDigest\":\"";
    const auto digestAt = text.find(digestKey) + digestKey.size();
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"cut in the middle of a line", text.substr(0, text.size() * 2 / 3), "line"},
        {"another build", replaced("\"build\":\"", "\"build\":\"9."), "build"},
        {"other content", replaced(text.substr(digestAt, 8), "00000000"), "content"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bad = dir.path() / "bad.replay";
        ASSERT_TRUE(engine::WriteFileAtomic(bad, c.bytes));
        const RunResult refused = RunVelmora("--headless --replay " + Quoted(bad), "", dir.path());
        EXPECT_EQ(refused.status, 2) << refused.err;
        EXPECT_NE(refused.out.find("\"ok\":false"), std::string::npos) << refused.out;
        EXPECT_NE(refused.err.find(c.says), std::string::npos) << refused.err;
        EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    }
}

}  // namespace
}  // namespace velmora::testing
