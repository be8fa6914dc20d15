/*
 * Sends text commands to the automation driver of a fully booted game and checks the JSON answers
 * together with what the game then does. The fixture waits for the splash screen before it
 * registers the game's commands, so tests start from a settled scene with the save loaded. Much of
 * the work is on refusals: a bad command has to be answered with a useful error and leave the
 * scene or the clock as it was.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/booted_game.hpp"
#include "engine/automation/driver.hpp"

namespace velmora::testing {
namespace {

class DriverCommandsTest : public BootedGameTest {
protected:
    void SetUp() override {
        BootToSplash();
        game_->RegisterDriverCommands(driver_);
    }
    nlohmann::json Run(const std::string& line) {
        // parse throws on malformed text, so a call to Run also checks that the answer is valid
        // JSON.
        return nlohmann::json::parse(driver_.Execute(line));
    }
    // eng() can be used in this initializer because the base class constructor has already built
    // the game.
    engine::Driver driver_{eng()};
};

TEST_F(DriverCommandsTest, LoadTakesOnlyCatalogueLevelsAndPlayerScenes) {
    struct Case {
        const char* line;
        const char* errorPart;
    };
    // The rows cover numbers outside the catalogue, level names that do not parse in full (such as
    // 1x), scenes reserved for the game, names that match no scene, and a surplus argument. The
    // second column is a piece of the error that tells these reasons apart.
    const Case refused[] = {
        {"load Hotel_9_9", "catalogue"},
        {"load Hotel_abc", "catalogue"},
        {"load Hotel_1_1x", "catalogue"},
        {"load Loading", "game's own"},
        {"load DontDestroyOnLoad", "game's own"},
        {"load Boot", "no scene"},
        {"load Nowhere", "no scene"},
        {"load Menu extra", "usage: load SCENE"},
    };
    for (const auto& c : refused) {
        const auto answer = Run(c.line);
        EXPECT_FALSE(answer["ok"]) << c.line;
        EXPECT_NE(answer["error"].get<std::string>().find(c.errorPart), std::string::npos)
            << c.line << " -> " << answer.dump();
        // Gives a change that was started by mistake a frame to show itself before the check.
        Frames(1);
        EXPECT_FALSE(SceneController::Instance(eng())->isChanging()) << c.line;
    }
    EXPECT_TRUE(SceneSettled("Splash"));
    const auto accepted = Run("load Hotel_1_1");
    EXPECT_TRUE(accepted["ok"]) << accepted.dump();
    // Sent while the accepted load is still under way, so the name has to be judged before the
    // driver looks at whether a change is running.
    const auto during = Run("load Loading");
    EXPECT_NE(during["error"].get<std::string>().find("game's own"), std::string::npos)
        << "a name that can never load says so even while a change runs: " << during.dump();
    StepUntil([&] { return SceneSettled("Hotel_1_1"); }, 600);
}

// A scripted session can hand the level over to a bot, which plays it to its result.
TEST_F(DriverCommandsTest, BotCommandPlaysTheCurrentLevelToItsResult) {
    // The splash scene has no level to play, so the bot is refused even though its name is valid.
    const auto noLevel = Run("bot planner");
    EXPECT_FALSE(noLevel["ok"]);
    ASSERT_TRUE(Run("load Hotel_1_2")["ok"]);
    StepUntil([&] { return SceneSettled("Hotel_1_2"); }, 600);
    const auto unknown = Run("bot genius");
    EXPECT_FALSE(unknown["ok"]);
    // The error for an unknown bot names one that exists, so a script's author can correct the
    // command.
    EXPECT_NE(unknown["error"].get<std::string>().find("planner"), std::string::npos);

    const auto played = Run("bot planner");
    ASSERT_TRUE(played["ok"]) << played.dump();
    EXPECT_TRUE(played["won"]);
    EXPECT_GT(played["taps"].get<int>(), 5);
    const auto state = Run("state");
    EXPECT_EQ(state["state"]["level"]["won"], true);
}

TEST_F(DriverCommandsTest, SetClockRefusesDaysTheCalendarHasNot) {
    const auto before = eng().time().UtcNow();
    // 2030 is no leap year, April has 30 days, 2100 divides by 100 but not by 400, and there is no
    // month 13.
    for (const char* impossible : {"2030-02-29T00:00:00Z", "2026-04-31T08:00:00Z",
                                   "2100-02-29T00:00:00Z", "2026-13-01T00:00:00Z"}) {
        const auto answer = Run(std::string("set-clock ") + impossible);
        EXPECT_FALSE(answer["ok"]) << impossible;
        EXPECT_EQ(eng().time().UtcNow(), before) << impossible << " moved the clock";
    }
    const auto leap = Run("set-clock 2028-02-29T12:00:00Z");
    ASSERT_TRUE(leap["ok"]) << leap.dump();
    Frames(1);
    // The first ten characters are the date. The time of day is left out because a frame has been
    // stepped since the clock was set.
    EXPECT_EQ(eng().time().UtcNow().ToIso8601().substr(0, 10), "2028-02-29");
    EXPECT_TRUE(Run("set-clock 2000-02-29T00:00:00Z")["ok"]) << "2000 is a leap year";
}

TEST_F(DriverCommandsTest, GameCommandsShareTheArgumentRule) {
    // Both too few and too many arguments are tried, including words after commands that take
    // none, such as scene.
    for (const char* line : {"tap", "tap a b", "tap-at 1", "tap-at 1 2 3", "scene now", "tree a b",
                             "app", "app back now", "set-clock", "load"}) {
        const auto answer = Run(line);
        EXPECT_FALSE(answer["ok"]) << line;
        // rfind with a start position of 0 can match only at the beginning, so this is a prefix
        // test.
        EXPECT_EQ(answer["error"].get<std::string>().rfind("usage: ", 0), 0u)
            << line << " -> " << answer.dump();
    }
    EXPECT_TRUE(Run("scene")["ok"]);
    EXPECT_TRUE(Run("tree SplashCanvas")["ok"]);
}

TEST_F(DriverCommandsTest, ATapOnANameThatIsNotUtf8IsAnsweredSafely) {
    // The byte FF cannot occur in UTF-8, and the JSON library by default throws when asked to
    // write such a string. The answer must therefore carry the replacement character U+FFFD, whose
    // bytes are EF BF BD, in its place.
    const auto answer = Run("tap \"Play\xFF\"");
    EXPECT_FALSE(answer["ok"]);
    EXPECT_NE(answer["error"].get<std::string>().find("Play\xEF\xBF\xBD"), std::string::npos);
    EXPECT_TRUE(Run("scene")["ok"]) << "the session goes on";
}

}  // namespace
}  // namespace velmora::testing
