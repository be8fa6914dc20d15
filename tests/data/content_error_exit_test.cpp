#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "data/data_test.hpp"
#include "engine/storage/file_io.hpp"

namespace velmora::testing {
namespace {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

RunResult RunVelmora(const std::string& arguments, const std::string& script,
                     const std::filesystem::path& dir) {
    const auto scriptPath = dir / "script.txt";
    std::ofstream(scriptPath) << script;
    const std::string command = std::string("'") + VELMORA_BINARY_PATH + "' " + arguments +
                                " --script '" + scriptPath.string() + "' >'" +
                                (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() +
                                "'";
    RunResult result;
    const int raw = std::system(command.c_str());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = engine::ReadFile(dir / "out.txt").value_or("");
    result.err = engine::ReadFile(dir / "err.txt").value_or("");
    return result;
}

TEST(ContentErrorExitTest, BrokenShippedDocumentStopsTheGameWithOneLineNamingIt) {
    TempDir dir;
    const RunResult run =
        RunVelmora("--headless --data-dir '" + (dir.path() / "data").string() +
                       "' --content-dir '" + FixturePath("broken_content").string() + "'",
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
    const std::string args =
        "validate-content --content-dir '" + FixturePath("broken_content").string() + "'";
    const std::string command = std::string("'") + VELMORA_BINARY_PATH + "' " + args + " >'" +
                                (dir.path() / "out.txt").string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    const std::string out = engine::ReadFile(dir.path() / "out.txt").value_or("");
    EXPECT_NE(out.find("boost_data: boost id 6000000 is not a boost kind"), std::string::npos)
        << out;

    const std::string good = std::string("'") + VELMORA_BINARY_PATH +
                             "' validate-content --content-dir '" + FixtureContentDir().string() +
                             "' >'" + (dir.path() / "ok.txt").string() + "' 2>&1";
    const int okRaw = std::system(good.c_str());
    EXPECT_EQ(WIFEXITED(okRaw) ? WEXITSTATUS(okRaw) : -1, 0);
    EXPECT_NE(engine::ReadFile(dir.path() / "ok.txt").value_or("").find("content OK: 10 documents"),
              std::string::npos);
}

}  // namespace
}  // namespace velmora::testing
