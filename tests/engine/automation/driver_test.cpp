/*
 * Checks the line protocol through which text commands drive the engine: a command is answered
 * with one line of JSON whose "ok" field tells whether it was accepted, and bad input gets an
 * answer instead of ending the session. Whole sessions go through Run on string streams, single
 * commands through Execute. Commands that a test registers pass the same argument check as the
 * built-in ones.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/test_game.hpp"
#include "engine/automation/driver.hpp"
#include "engine/encoding/utf8.hpp"
#include "engine/log/log.hpp"

namespace velmora::testing {
namespace {

class DriverProtocolTest : public EngineTest {
protected:
    DriverProtocolTest() : driver_(eng()) {}

    // Runs `script` and returns each answer parsed; fails on an answer that is not valid JSON.
    std::vector<nlohmann::json> Run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        driver_.Run(in, out);
        std::vector<nlohmann::json> answers;
        std::istringstream lines(out.str());
        // Answers are split at line breaks, so a raw newline inside one would show up here as a
        // broken or extra answer.
        for (std::string line; std::getline(lines, line);) {
            EXPECT_TRUE(engine::IsValidUtf8(line)) << line;
            answers.push_back(nlohmann::json::parse(line));
        }
        return answers;
    }

    engine::Driver driver_;
};

TEST_F(DriverProtocolTest, BytesThatAreNotUtf8AreAnsweredAndTheSessionGoesOn) {
    const auto answers = Run("bogus\xFF\xC0\n\"tap\xE9\" x\nframes 2\n");
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_FALSE(answers[0]["ok"]);
    // Each invalid byte becomes a replacement character of its own, EF BF BD in UTF-8, so two bad
    // bytes give two of them.
    EXPECT_EQ(answers[0]["command"], "bogus\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_FALSE(answers[1]["ok"]);
    EXPECT_TRUE(answers[2]["ok"]);
    // Only the third line stepped frames, which shows that it still ran after two failures.
    EXPECT_EQ(eng().time().frameCount(), 2);
}

TEST_F(DriverProtocolTest, AnOverlongLineIsRefusedAndTheNextOneRuns) {
    // The 7 characters of "frames " bring the line to kMaxLineBytes + 7, just over the limit.
    const std::string huge = "frames " + std::string(engine::Driver::kMaxLineBytes, '1');
    const auto answers = Run(huge + "\nframes 1\n");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[0]["ok"]);
    EXPECT_NE(answers[0]["error"].get<std::string>().find("longer than"), std::string::npos);
    EXPECT_TRUE(answers[1]["ok"]);
    EXPECT_EQ(eng().time().frameCount(), 1) << "the refused line ran nothing";
}

TEST_F(DriverProtocolTest, ReadLineKeepsAtMostTheLimitAndDropsTheRest) {
    std::istringstream in("abcdefgh\nxy");
    std::string line;
    // With a limit of 4, "abcd" is kept and "efgh" is read away up to the newline, so the next
    // call starts cleanly at "xy". The last line needs no newline to count.
    EXPECT_EQ(engine::Driver::ReadLine(in, line, 4), engine::Driver::LineRead::TooLong);
    EXPECT_EQ(line, "abcd");
    EXPECT_EQ(engine::Driver::ReadLine(in, line, 4), engine::Driver::LineRead::Line);
    EXPECT_EQ(line, "xy");
    EXPECT_EQ(engine::Driver::ReadLine(in, line, 4), engine::Driver::LineRead::End);
}

TEST_F(DriverProtocolTest, EveryCommandChecksItsArgumentCountTheSameWay) {
    int calls = 0;
    // The usage text itself sets the argument count: A is required and [B] is optional, so one or
    // two are accepted. NAME... below accepts any number, none included.
    driver_.Register("pick", "pick A [B]: one or two", [&](const std::vector<std::string>&) {
        ++calls;
        return std::string();
    });
    driver_.Register("many", "many NAME...: any number", [&](const std::vector<std::string>&) {
        ++calls;
        return std::string();
    });
    struct Case {
        const char* line;
        bool ok;
    };
    const Case cases[] = {
        {"quit now", false}, {"time extra", false}, {"help me", false}, {"wait", false},
        {"wait 1 2", false}, {"frames", false},     {"pick", false},    {"pick a b c", false},
        {"pick a", true},    {"pick a b", true},    {"many", true},     {"many a b c d", true},
        {"frames 1", true},  {"time", true},
    };
    int expectedCalls = 0;
    for (const auto& c : cases) {
        const auto answer = nlohmann::json::parse(driver_.Execute(c.line));
        EXPECT_EQ(answer["ok"], c.ok) << c.line << " -> " << answer.dump();
        if (!c.ok) {
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            EXPECT_EQ(answer["error"].get<std::string>().rfind("usage: ", 0), 0u) << c.line;
        }
        // For a line without a space, find gives npos and substr then takes the whole line.
        const std::string name = std::string(c.line).substr(0, std::string(c.line).find(' '));
        // Only the two commands registered here raise calls, so built-in ones are left out; the
        // table brings the sum to 4.
        expectedCalls += c.ok && (name == "pick" || name == "many") ? 1 : 0;
    }
    EXPECT_EQ(calls, expectedCalls) << "a refused command's handler never runs";
    // "quit now" was refused for its extra word, so it must not have asked for a quit either.
    EXPECT_FALSE(driver_.quitRequested());
}

TEST_F(DriverProtocolTest, ScreenshotWithoutTheRendererSaysWhatItNeeds) {
    // The engine runs without a renderer here, and the error has to name the option that turns it
    // on.
    const auto answer = nlohmann::json::parse(driver_.Execute("screenshot shot.png"));
    EXPECT_FALSE(answer["ok"]);
    EXPECT_NE(answer["error"].get<std::string>().find("--render"), std::string::npos);
}

TEST_F(DriverProtocolTest, ACommandThatRanNeverAnswersAFailure) {
    int runs = 0;
    driver_.Register("odd", "odd: answers something that is not JSON", [&](const auto&) {
        ++runs;
        return std::string("{not json");
    });
    driver_.Register("echo", "echo TEXT: quotes its argument",
                     [](const std::vector<std::string>& args) {
                         return "{\"text\":" + engine::Driver::Quote(args[0]) + "}";
                     });
    const auto odd = nlohmann::json::parse(driver_.Execute("odd"));
    EXPECT_EQ(runs, 1);
    // By the time the reply proves unreadable the handler has already done its work, so the answer
    // stays ok and gains a warning. Reporting a failure could lead a caller to run the command
    // twice.
    EXPECT_TRUE(odd["ok"]);
    EXPECT_TRUE(odd.contains("warning"));
    const auto echo = nlohmann::json::parse(driver_.Execute("echo caf\xE9"));
    // Quote makes a valid JSON string even of the stray byte, and the handler's own "text" field
    // ends up beside "ok" in the same object.
    EXPECT_TRUE(echo["ok"]);
    EXPECT_EQ(echo["text"], "caf\xEF\xBF\xBD");
}

TEST_F(DriverProtocolTest, AFailingLineIsCutShortInTheLog) {
    driver_.Register("fail", "fail TEXT: throws",
                     [](const std::vector<std::string>&) -> std::string {
                         throw std::runtime_error("handler failed");
                     });
    engine::ScopedLogCapture log(engine::LogLevel::Error);
    const auto answer = nlohmann::json::parse(driver_.Execute("fail " + std::string(100'000, 'x')));
    EXPECT_FALSE(answer["ok"]);
    ASSERT_FALSE(log.lines().empty());
    for (const auto& line : log.lines()) {
        EXPECT_LT(line.size(), 1000u) << "a 100 kB argument must not become a 100 kB log line";
    }
    // Shortening must not lose the cause: the handler's message still has to be found in the log.
    EXPECT_TRUE(log.Contains("handler failed"));
}

}  // namespace
}  // namespace velmora::testing
