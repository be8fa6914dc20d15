#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/test_game.hpp"
#include "engine/automation/driver.hpp"
#include "engine/log/log.hpp"
#include "engine/storage/file_io.hpp"
#include "engine/time/date_time.hpp"

namespace velmora::testing {
namespace {

TEST(SettingsTest, ValuesPersistAcrossEnginesAndKeepTheirType) {
    TempDir dir;
    {
        engine::Engine eng(TestOptions(dir.path()));
        eng.settings().SetInt("music_audio", 0);
        eng.settings().SetFloat("volume", 0.25f);
        eng.settings().SetString("name", "Ava");
        eng.StepFrames(1);  // written at the end of the frame
        EXPECT_FALSE(eng.settings().dirty());
    }
    engine::Engine eng(TestOptions(dir.path()));
    EXPECT_EQ(eng.settings().GetInt("music_audio", 1), 0);
    EXPECT_FLOAT_EQ(eng.settings().GetFloat("volume"), 0.25f);
    EXPECT_EQ(eng.settings().GetString("name"), "Ava");
    EXPECT_EQ(eng.settings().GetInt("name", 7), 7) << "a string key read as int gives the default";
    eng.settings().DeleteKey("name");
    EXPECT_FALSE(eng.settings().HasKey("name"));
    eng.settings().DeleteAll();
    EXPECT_FALSE(eng.settings().HasKey("music_audio"));
}

TEST(SettingsTest, UnreadableFileIsLoggedAndReplaced) {
    TempDir dir;
    {
        std::ofstream(dir.path() / "settings.json")
            << "{\"music_audio\": {\"int\": 0";  // cut short
    }
    engine::ScopedLogCapture log(engine::LogLevel::Error);
    engine::Engine eng(TestOptions(dir.path()));
    EXPECT_TRUE(log.Contains("unreadable"));
    EXPECT_EQ(eng.settings().GetInt("music_audio", 1), 1);
    eng.settings().SetInt("music_audio", 0);
    EXPECT_TRUE(eng.settings().Flush());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "settings.json.damaged"));
}

TEST(FileIoTest, AtomicWriteReplacesWholeFilesAndLeavesNoTemporary) {
    TempDir dir;
    auto file = dir.path() / "sub" / "data.bin";
    ASSERT_TRUE(engine::WriteFileAtomic(file, std::string("first\0x", 7)));
    ASSERT_TRUE(engine::WriteFileAtomic(file, "second"));
    EXPECT_EQ(engine::ReadFile(file), "second");
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(file.parent_path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    // A folder in the way makes the write fail without touching anything else.
    std::filesystem::create_directories(dir.path() / "blocked");
    EXPECT_FALSE(engine::WriteFileAtomic(dir.path() / "blocked", "x"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "blocked"));
}

TEST(PathsTest, DataFolderOverrideAndContentNames) {
    TempDir dir;
    engine::Engine eng(TestOptions(dir.path()));
    EXPECT_EQ(eng.paths().persistentDataPath, dir.path());
    EXPECT_EQ(eng.paths().temporaryCachePath, dir.path() / "cache");
    EXPECT_FALSE(eng.assets().Load("../CMakeLists").has_value()) << "names must stay in content/";
    EXPECT_FALSE(eng.assets().Load("/etc/passwd").has_value());
}

TEST(DateTimeTest, CivilConversionsAndIsoParsing) {
    struct Case {
        const char* text;
        int y, mo, d, h, mi, s;
    };
    for (const Case& c : {Case{"2000-01-01T00:00:00Z", 2000, 1, 1, 0, 0, 0},
                          Case{"2024-02-29T23:59:59", 2024, 2, 29, 23, 59, 59},
                          Case{"2026-12-23T10:30:00+02:00", 2026, 12, 23, 8, 30, 0},
                          Case{"1969-12-31", 1969, 12, 31, 0, 0, 0}}) {
        auto t = engine::DateTime::ParseIso8601(c.text);
        ASSERT_TRUE(t.has_value()) << c.text;
        EXPECT_EQ(*t, engine::DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s)) << c.text;
        EXPECT_EQ(t->Year(), c.y);
        EXPECT_EQ(t->Month(), c.mo);
        EXPECT_EQ(t->Day(), c.d);
        EXPECT_EQ(t->Hour(), c.h);
    }
    EXPECT_EQ(engine::DateTime::FromCivil(2026, 12, 23).DayOfWeek(), 3);  // a Wednesday
    EXPECT_EQ(engine::DateTime::FromCivil(2024, 12, 31).DayOfYear(), 366);
    for (const char* bad : {"", "2026-13-01", "2026-01-01T25:00", "2026-01-01x", "yesterday"}) {
        EXPECT_FALSE(engine::DateTime::ParseIso8601(bad).has_value()) << bad;
    }
}

TEST(DriverTest, CommandsAnswerOneJsonLineAndErrorsDoNotStopTheSession) {
    TempDir dir;
    engine::Engine eng(TestOptions(dir.path()));
    engine::Driver driver(eng);
    std::istringstream in("frames 3\n# a comment\nwait 0.5\nbogus\nframes -1\nquit\nframes 1\n");
    std::ostringstream out;
    driver.Run(in, out);
    std::vector<std::string> lines;
    std::istringstream answers(out.str());
    for (std::string l; std::getline(answers, l);) {
        lines.push_back(l);
    }
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find("\"frame\":3"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"frame\":33"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\"ok\":false"), std::string::npos);
    EXPECT_NE(lines[2].find("unknown command"), std::string::npos);
    EXPECT_NE(lines[3].find("\"ok\":false"), std::string::npos);
    EXPECT_NE(lines[4].find("\"ok\":true"), std::string::npos);
    EXPECT_TRUE(driver.quitRequested());
    EXPECT_EQ(eng.time().frameCount(), 33) << "commands after quit must not run";
}

}  // namespace
}  // namespace velmora::testing
