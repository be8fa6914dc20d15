#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/run_velmora.hpp"
#include "common/test_game.hpp"
#include "engine/storage/folder_lock.hpp"

namespace velmora::testing {
namespace {

// A game already running on the data folder (its lock held here) turns a second one away with
// one line, before it touches any file; once the first is gone the folder is free again.
TEST(SecondInstanceTest, ASecondGameOnTheSameDataFolderIsRefused) {
    TempDir dir;
    const auto data = dir.path() / "data";
    const std::string args = "--headless --data-dir " + Quoted(data);
    {
        auto running = engine::FolderLock::Acquire(data);
        ASSERT_TRUE(running.has_value());
        const RunResult refused = RunVelmora(args, "frames 30\nquit\n", dir.path());
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
        EXPECT_NE(refused.err.find("already using the data folder"), std::string::npos)
            << refused.err;
        EXPECT_TRUE(refused.out.empty()) << "no command ran";
        EXPECT_FALSE(std::filesystem::exists(data / "settings.json"));
    }
    const RunResult alone = RunVelmora(args, "frames 30\nquit\n", dir.path());
    EXPECT_EQ(alone.status, 0) << alone.err;
    EXPECT_NE(alone.out.find("\"ok\":true"), std::string::npos) << alone.out;
}

}  // namespace
}  // namespace velmora::testing
