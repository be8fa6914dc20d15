/*
 * Starts the game through RunVelmora on a deliberately broken content folder and checks the exit
 * status and the text it prints. A headless run must stop at the content error, and the
 * validate-content command must fail on the broken folder and succeed on the sound one.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/run_velmora.hpp"
#include "data/data_test.hpp"

namespace velmora::testing {
namespace {

TEST(ContentErrorExitTest, BrokenShippedDocumentStopsTheGameWithOneLineNamingIt) {
    TempDir dir;
    // The script asks for 900 frames and then quits. A run that stopped at the content error never
    // answers the quit command, which is what the last check looks for.
    const RunResult run = RunVelmora("--headless --data-dir " + Quoted(dir.path() / "data") +
                                         " --content-dir " + Quoted(FixturePath("broken_content")),
                                     "frames 900\nquit\n", dir.path());
    EXPECT_EQ(run.status, 1);
    const std::string line =
        "velmora: content error in \"LevelsData/level_2_1\" at line 2, column 1:";
    EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("\"command\":\"quit\""), std::string::npos)
        << "the game went on: " << run.out;
}

TEST(ContentErrorExitTest, ValidateContentCommandListsProblemsAndFails) {
    TempDir dir;
    const RunResult broken = RunVelmora(
        "validate-content --content-dir " + Quoted(FixturePath("broken_content")), "", dir.path());
    EXPECT_EQ(broken.status, 1);
    // Both streams are joined, so the check does not depend on which of them carries the list.
    const std::string out = broken.out + broken.err;
    EXPECT_NE(out.find("boost_data: boost id 6000000 is not a boost kind"), std::string::npos)
        << out;

    const RunResult good =
        RunVelmora("validate-content --content-dir " + Quoted(FixtureContentDir()), "", dir.path());
    EXPECT_EQ(good.status, 0);
    EXPECT_NE((good.out + good.err).find("content OK: 10 documents"), std::string::npos);
}

}  // namespace
}  // namespace velmora::testing
