/*
 * Runs the game executable headless in a temporary folder and judges it from outside, by exit
 * status, output text and log file. One test feeds a script of commands and matches each checked
 * answer to its command by position, so adding or removing a command shifts the indexes below it.
 * The other passes bad arguments and expects a refusal.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/run_velmora.hpp"
#include "common/test_game.hpp"
#include "engine/storage/file_io.hpp"

namespace velmora::testing {
namespace {

// Splits on newlines and drops them; a final newline adds no empty entry, so the size equals the
// number of answers printed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The executable as a player's script drives it: boots to the splash, a new player's tap leads
// into the first level, mistakes answer errors and the session goes on until it quits.
TEST(HeadlessSessionTest, NewPlayerSessionFromSplashIntoTheFirstLevel) {
    TempDir dir;
    const auto data = dir.path() / "data";
    const RunResult run = RunVelmora("--headless --data-dir " + Quoted(data),
                                     "scene\n"
                                     "wait 5\n"
                                     "scene\n"
                                     "tap Nope\n"
                                     "jump\n"
                                     "tap PlayButton\n"
                                     "wait 3\n"
                                     "scene\n"
                                     "quit\n"
                                     "scene\n",
                                     dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = Lines(run.out);
    // Ten commands give nine answers, because the scene after quit gets none. This must stop the
    // test on failure, since the checks below index up to lines[8].
    ASSERT_EQ(lines.size(), 9u) << run.out;
    EXPECT_EQ(lines[0].find("\"active\":\"Splash\""), std::string::npos)
        << "the splash came before the boot had run: " << lines[0];
    EXPECT_NE(lines[2].find("\"active\":\"Splash\""), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("\"ok\":false"), std::string::npos) << lines[3];
    EXPECT_NE(lines[4].find("unknown command"), std::string::npos) << lines[4];
    EXPECT_NE(lines[5].find("\"outcome\":\"ui\""), std::string::npos) << lines[5];
    EXPECT_NE(lines[7].find("\"active\":\"Hotel_1_1\""), std::string::npos) << lines[7];
    EXPECT_NE(lines[8].find("\"command\":\"quit\""), std::string::npos);
    // The log goes to the data folder the player chose.
    const std::string log = engine::ReadFile(data / "velmora.log").value_or("");
    // A log that cannot be read becomes an empty string, so it fails here too.
    EXPECT_NE(log.find("'Hotel_1_1' is the active scene"), std::string::npos) << log;
}

TEST(HeadlessSessionTest, UnknownOptionsAndSubCommandsAreRefused) {
    TempDir dir;
    EXPECT_EQ(RunVelmora("--frobnicate", "", dir.path()).status, 2);
    // A bare word is taken as a sub-command and refused with the same status 2 as an unknown
    // option, naming the word on stderr.
    const RunResult sub = RunVelmora("conquer", "", dir.path());
    EXPECT_EQ(sub.status, 2);
    EXPECT_NE(sub.err.find("unknown command conquer"), std::string::npos) << sub.err;
}

}  // namespace
}  // namespace velmora::testing
