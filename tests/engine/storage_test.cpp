/*
 * Checks what the engine keeps on disk and the small services around it: settings, file reading
 * and writing, the folder lock, paths, dates and the command driver. Each test works in temporary
 * folders, so files can be damaged, linked or left behind on purpose. Several checks look at the
 * folder afterwards as well as at the returned value, since a write must leave no stray files and
 * a refused one must change nothing. Where settings or clean-up are concerned, starting an engine
 * on a prepared folder is the action under test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "common/test_game.hpp"
#include "engine/automation/driver.hpp"
#include "engine/log/log.hpp"
#include "engine/storage/file_io.hpp"
#include "engine/storage/folder_lock.hpp"
#include "engine/time/date_time.hpp"

namespace velmora::testing {
namespace {

TEST(SettingsTest, ValuesPersistAcrossEnginesAndKeepTheirType) {
    TempDir dir;
    {
        // The inner scope destroys this engine before the next one opens the folder, so the values
        // read below can come from the file alone.
        engine::Engine eng(TestOptions(dir.path()));
        eng.settings().SetInt("music_audio", 0);
        eng.settings().SetFloat("volume", 0.25f);
        eng.settings().SetString("name", "Ava");
        eng.StepFrames(1);  // written at the end of the frame
        EXPECT_FALSE(eng.settings().dirty());
    }
    engine::Engine eng(TestOptions(dir.path()));
    // The default differs from the stored 0, so a lost value would show up as 1.
    EXPECT_EQ(eng.settings().GetInt("music_audio", 1), 0);
    EXPECT_FLOAT_EQ(eng.settings().GetFloat("volume"), 0.25f);
    EXPECT_EQ(eng.settings().GetString("name"), "Ava");
    EXPECT_EQ(eng.settings().GetInt("name", 7), 7) << "a string key read as int gives the default";
    eng.settings().DeleteKey("name");
    EXPECT_FALSE(eng.settings().HasKey("name"));
    eng.settings().DeleteAll();
    EXPECT_FALSE(eng.settings().HasKey("music_audio"));
}

// Replaces the file's content. Binary mode keeps the bytes as given, and the temporary stream
// closes before the function returns.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> NamesStartingWith(const std::filesystem::path& folder,
                                           const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // With a start position of 0, rfind can match at the very beginning alone, which makes
        // this a starts-with test.
        if (name.rfind(prefix, 0) == 0) {
            names.push_back(name);
        }
    }
    // A directory is listed in no fixed order; sorting lets callers compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SettingsTest, StoredNumbersThatDoNotFitTheirTypeKeepTheDefault) {
    TempDir dir;
    // 1e20, -3e9 and the two 64-bit limits lie outside a 32-bit int, and 1e300 is beyond a float.
    // 42.9 does fit once its fraction is cut off, giving 42, and -2147483648 is the lowest int
    // there is. "odd" holds a bare number where an object with a type is expected.
    WriteText(dir.path() / "settings.json",
              R"({"big": {"int": 1e20}, "low": {"int": -3e9}, "wide": {"int": 9223372036854775807},
                  "huge": {"int": 18446744073709551615}, "nan": {"float": 1e300},
                  "word": {"int": "five"}, "flat": {"int": 42.9}, "neg": {"int": -2147483648},
                  "vol": {"float": 0.5}, "odd": 7})");
    engine::ScopedLogCapture log(engine::LogLevel::Warning);
    engine::Engine eng(TestOptions(dir.path()));
    for (const char* key : {"big", "low", "wide", "huge", "word", "odd"}) {
        EXPECT_EQ(eng.settings().GetInt(key, 11), 11) << key;
        // The default alone could hide a stored but unusable value; the key must be absent
        // altogether.
        EXPECT_FALSE(eng.settings().HasKey(key)) << key;
    }
    EXPECT_FLOAT_EQ(eng.settings().GetFloat("nan", 0.25f), 0.25f);
    EXPECT_EQ(eng.settings().GetInt("flat"), 42);
    EXPECT_EQ(eng.settings().GetInt("neg"), -2147483648);
    EXPECT_FLOAT_EQ(eng.settings().GetFloat("vol"), 0.5f);
    EXPECT_TRUE(log.Contains("\"big\""));
    EXPECT_FALSE(log.Contains("unreadable")) << "a bad value is not a damaged file";
    // One bad entry must not get the whole file set aside, because its good neighbours are still
    // used.
    EXPECT_TRUE(NamesStartingWith(dir.path(), "settings.json.damaged").empty());
}

TEST(SettingsTest, EveryDamagedFileIsKeptUnderItsOwnName) {
    TempDir dir;
    // Two engines start in turn on the same folder, each meeting a different broken file. The
    // second must not overwrite the copy kept for the first.
    for (const char* damaged : {"{\"a\": {\"int\": 1", "[1, 2"}) {
        WriteText(dir.path() / "settings.json", damaged);
        engine::Engine eng(TestOptions(dir.path()));
        EXPECT_EQ(eng.settings().GetInt("a", 3), 3);
    }
    const auto kept = NamesStartingWith(dir.path(), "settings.json.damaged-");
    ASSERT_EQ(kept.size(), 2u);
    // Compared as a set, since nothing here ties the order of the names to the order of the
    // damage.
    std::set<std::string> contents;
    for (const auto& name : kept) {
        contents.insert(engine::ReadFile(dir.path() / name).value_or(""));
    }
    EXPECT_EQ(contents, (std::set<std::string>{"{\"a\": {\"int\": 1", "[1, 2"}));
}

TEST(SettingsTest, UnreadableFileIsLoggedAndReplaced) {
    TempDir dir;
    {
        std::ofstream(dir.path() / "settings.json")
            << "{\"music_audio\": {\"int\": 0";  // cut short
    }
    // In place before the engine is made: the file is read during construction, and the message is
    // checked before any setting is asked for.
    engine::ScopedLogCapture log(engine::LogLevel::Error);
    engine::Engine eng(TestOptions(dir.path()));
    EXPECT_TRUE(log.Contains("unreadable"));
    EXPECT_EQ(eng.settings().GetInt("music_audio", 1), 1);
    eng.settings().SetInt("music_audio", 0);
    // Writing works again after the damage, and the copy set aside is still there afterwards.
    EXPECT_TRUE(eng.settings().Flush());
    EXPECT_EQ(NamesStartingWith(dir.path(), "settings.json.damaged-").size(), 1u);
}

TEST(FileIoTest, AtomicWriteReplacesWholeFilesAndLeavesNoTemporary) {
    TempDir dir;
    auto file = dir.path() / "sub" / "data.bin";
    // The length is given because the text holds a zero byte, at which a plain C string would end:
    // five letters, the zero and the x make 7. The folder "sub" does not exist yet, so the write
    // has to create it.
    ASSERT_TRUE(engine::WriteFileAtomic(file, std::string("first\0x", 7)));
    ASSERT_TRUE(engine::WriteFileAtomic(file, "second"));
    EXPECT_EQ(engine::ReadFile(file), "second");
    // A leftover temporary would sit beside the target and raise this count to two.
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

TEST(FileIoTest, ReadTellsMissingFromUnreadableAndNeverHangsOrReadsHugeFiles) {
    TempDir dir;
    const auto& d = dir.path();
    WriteText(d / "plain", "bytes");
    std::filesystem::create_directories(d / "folder");
    ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0644), 0);  // no writer: a blocking open would hang
    std::filesystem::create_symlink(d / "nowhere", d / "dangling");
    {
        std::ofstream(d / "huge");  // sparse: refused from its size, never read
    }
    // One byte over the limit is the smallest size that must be refused.
    std::filesystem::resize_file(d / "huge", engine::kMaxReadBytes + 1);
    WriteText(d / "small", std::string(17, 'x'));
    struct Case {
        const char* name;
        std::size_t limit;
        engine::ReadStatus status;
        const char* why;
    };
    // The limit itself is still allowed: 17 bytes pass with a limit of 17 and fail with 16. A link
    // to nothing counts as missing, whereas a folder or a pipe exists and is unreadable.
    for (const Case& c :
         {Case{"plain", engine::kMaxReadBytes, engine::ReadStatus::Ok, ""},
          Case{"absent", engine::kMaxReadBytes, engine::ReadStatus::Missing, ""},
          Case{"dangling", engine::kMaxReadBytes, engine::ReadStatus::Missing, ""},
          Case{"folder", engine::kMaxReadBytes, engine::ReadStatus::Unreadable,
               "not a regular file"},
          Case{"fifo", engine::kMaxReadBytes, engine::ReadStatus::Unreadable, "not a regular file"},
          Case{"huge", engine::kMaxReadBytes, engine::ReadStatus::Unreadable, "too big"},
          Case{"small", 16, engine::ReadStatus::Unreadable, "too big"},
          Case{"small", 17, engine::ReadStatus::Ok, ""}}) {
        const engine::ReadResult r = engine::ReadFileChecked(d / c.name, c.limit);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_NE(r.error.find(c.why), std::string::npos) << c.name << ": " << r.error;
        // A refused read hands back no bytes at all, not the part that would have fitted.
        if (c.status != engine::ReadStatus::Ok) {
            EXPECT_TRUE(r.bytes.empty()) << c.name;
        }
    }
    EXPECT_EQ(engine::ReadFileChecked(d / "plain").bytes, "bytes");
    // ReadFile folds the failure into an empty optional; a caller that needs the reason has to use
    // ReadFileChecked.
    EXPECT_FALSE(engine::ReadFile(d / "fifo").has_value());
}

TEST(FileIoTest, PlantedTemporaryLinkIsNeitherFollowedNorOpened) {
    TempDir dir;
    TempDir outside;
    const auto victim = outside.path() / "victim";
    WriteText(victim, "keep me");
    const auto target = dir.path() / "data.dat";
    // Peeking tells the name the next write would try first and does not use it up, so the link
    // below lands exactly in its way.
    const auto planted = engine::PeekTemporaryName(target);
    std::filesystem::create_symlink(victim, planted);
    ASSERT_TRUE(engine::WriteFileAtomic(target, "saved"));
    EXPECT_EQ(engine::ReadFile(victim), "keep me");
    EXPECT_EQ(engine::ReadFile(target), "saved");
    EXPECT_TRUE(std::filesystem::is_symlink(planted)) << "the planted name was skipped, untouched";
}

TEST(FileIoTest, LinkedTargetIsWrittenThroughOnlyInsideItsFolder) {
    TempDir dir;
    TempDir outside;
    const auto& d = dir.path();
    std::filesystem::create_directories(d / "real");
    WriteText(d / "real" / "data.dat", "old");
    std::filesystem::create_symlink(d / "real" / "data.dat", d / "data.dat");
    WriteText(outside.path() / "elsewhere", "theirs");
    std::filesystem::create_symlink(outside.path() / "elsewhere", d / "away.dat");
    engine::AtomicWriteOptions confined;
    // A link may lead the write elsewhere within this folder, but not out of it.
    confined.confineTo = d;

    engine::ScopedLogCapture log(engine::LogLevel::Error);
    // The file behind the link is replaced, not the link: renaming over data.dat itself would
    // leave real/data.dat with the old text.
    ASSERT_TRUE(engine::WriteFileAtomic(d / "data.dat", "new", confined));
    EXPECT_TRUE(std::filesystem::is_symlink(d / "data.dat")) << "the link stays a link";
    EXPECT_EQ(engine::ReadFile(d / "real" / "data.dat"), "new");

    std::string error;
    EXPECT_FALSE(engine::WriteFileAtomic(d / "away.dat", "new", confined, &error));
    EXPECT_NE(error.find("outside"), std::string::npos) << error;
    EXPECT_TRUE(log.Contains("refusing to write"));
    // A refusal leaves both ends as they were: the link in place and the file it points to
    // unchanged.
    EXPECT_TRUE(std::filesystem::is_symlink(d / "away.dat"));
    EXPECT_EQ(engine::ReadFile(outside.path() / "elsewhere"), "theirs");
}

TEST(FileIoTest, BackupKeepsThePreviousFileAtEachWrite) {
    TempDir dir;
    const auto file = dir.path() / "data.dat";
    engine::AtomicWriteOptions keep;
    // One generation is kept. After "one" there is no backup, after "two" it holds "one", and
    // after "three" it holds "two".
    keep.keepBackup = true;
    ASSERT_TRUE(engine::WriteFileAtomic(file, "one", keep));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data.dat.bak")) << "nothing to keep yet";
    ASSERT_TRUE(engine::WriteFileAtomic(file, "two", keep));
    ASSERT_TRUE(engine::WriteFileAtomic(file, "three", keep));
    EXPECT_EQ(engine::ReadFile(file), "three");
    EXPECT_EQ(engine::ReadFile(dir.path() / "data.dat.bak"), "two");
    // The prefix matches data.dat and data.dat.bak, and would match a leftover temporary as a
    // third name.
    EXPECT_EQ(NamesStartingWith(dir.path(), "data.dat").size(), 2u) << "no temporary left";
}

TEST(FileIoTest, StaleTemporariesAreRemovedWhenTheEngineStarts) {
    TempDir dir;
    TempDir outside;
    const auto& d = dir.path();
    WriteText(outside.path() / "victim", "keep me");
    WriteText(d / "data.dat", "record");
    WriteText(d / "data.dat.tmp-4242", "torn");       // an older build's name
    WriteText(d / "settings.json.tmp-17-3", "torn");  // this build's name
    // The link itself must go while its target outside the folder stays; the last check reads that
    // target.
    std::filesystem::create_symlink(outside.path() / "victim", d / "data.dat.tmp-9-1");
    WriteText(d / "notes.tmp-draft", "mine");  // not a temporary of ours
    // Construction alone does the clean-up; no frame is stepped.
    engine::Engine eng(TestOptions(d));
    // The leftovers share this prefix, so a list of just the one name shows that all three are
    // gone and the real file was spared.
    EXPECT_EQ(NamesStartingWith(d, "data.dat"), (std::vector<std::string>{"data.dat"}));
    EXPECT_TRUE(NamesStartingWith(d, "settings.json.tmp").empty());
    EXPECT_EQ(engine::ReadFile(d / "notes.tmp-draft"), "mine");
    EXPECT_EQ(engine::ReadFile(outside.path() / "victim"), "keep me");
}

TEST(FolderLockTest, ASecondHolderOfTheSameFolderIsRefused) {
    TempDir a;
    TempDir b;
    auto first = engine::FolderLock::Acquire(a.path());
    ASSERT_TRUE(first.has_value());
    std::string error;
    // Refused although the first holder is in the same process, so two engines in one program
    // cannot share a folder either.
    EXPECT_FALSE(engine::FolderLock::Acquire(a.path(), &error).has_value());
    EXPECT_NE(error.find("already using the data folder"), std::string::npos) << error;
    EXPECT_TRUE(engine::FolderLock::Acquire(b.path()).has_value()) << "another folder is free";
    // Destroying the holder releases the folder; there is no separate unlock call. The lock on b
    // was a temporary and ended with its own statement.
    first.reset();
    EXPECT_TRUE(engine::FolderLock::Acquire(a.path()).has_value()) << "released with its holder";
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
    // An offset is converted to UTC, so 10:30 at +02:00 becomes 8:30; a text without a zone is
    // taken as UTC already, and a bare date as its midnight. The 1969 case covers times before the
    // Unix epoch.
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
    // Among these are a month and an hour out of range and a valid date with a stray letter behind
    // it: the whole text has to parse, not just its beginning.
    for (const char* bad : {"", "2026-13-01", "2026-01-01T25:00", "2026-01-01x", "yesterday"}) {
        EXPECT_FALSE(engine::DateTime::ParseIso8601(bad).has_value()) << bad;
    }
}

TEST(DriverTest, CommandsAnswerOneJsonLineAndErrorsDoNotStopTheSession) {
    TempDir dir;
    engine::Engine eng(TestOptions(dir.path()));
    engine::Driver driver(eng);
    // Seven lines go in and five answers come out: the comment gets none, and "frames 1" stands
    // after quit. Half a second is 30 frames at 60 a second, which takes the count from 3 to 33.
    // The unknown command and the negative count each get an error answer, and the session goes
    // on.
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
