#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/run_velmora.hpp"
#include "common/test_game.hpp"
#include "engine/encoding/utf8.hpp"

namespace velmora::testing {
namespace {

// What a careless or hostile script feeds the executable: bytes that are not UTF-8 and a line of
// over a megabyte. Each is answered with one valid JSON line and the session goes on to its quit.
TEST(DriverInputTest, BrokenBytesAndAHugeLineAreAnsweredAndTheSessionGoesOn) {
    TempDir dir;
    const std::string script = "tap \"Play\xFF\xC0\"\n" + std::string(1'200'000, 'x') +
                               "\nload Hotel_abc\nwait 5\nload Loading\nscene\nquit\n";
    const RunResult run =
        RunVelmora("--headless --data-dir " + Quoted(dir.path() / "data"), script, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<nlohmann::json> answers;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) {
        ASSERT_TRUE(engine::IsValidUtf8(line)) << line.substr(0, 200);
        answers.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(answers.size(), 7u) << run.out.substr(0, 2000);
    for (size_t i : {0u, 1u, 2u, 4u}) {
        EXPECT_FALSE(answers[i]["ok"]) << answers[i].dump();
    }
    EXPECT_NE(answers[1]["error"].get<std::string>().find("longer than"), std::string::npos);
    EXPECT_TRUE(answers[3]["ok"]);
    EXPECT_EQ(answers[5]["active"], "Splash") << "nothing was loaded by the refused lines";
    EXPECT_TRUE(answers[6]["ok"]);
}

}  // namespace
}  // namespace velmora::testing
