/*
 * Puts damaged or unreadable save files in place and checks what the game then starts from. A
 * sealed data.dat that fails gives way to its backup or to the plain JSON copy, and when nothing
 * is usable a new record starts; damaged files are kept under a .corrupt- name. SaveRecoveryTest
 * boots the game over real files, while the last test feeds thousands of mutated saves straight to
 * RecoverRecord in memory, with a fixed random seed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/data_test.hpp"
#include "data/game_data_recovery.hpp"
#include "data/nrbf_string.hpp"
#include "engine/log/log.hpp"
#include "engine/storage/file_io.hpp"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// A record with a value in every kind of field, all within range.
GameData SampleRecord(std::int32_t coin) {
    GameData record;
    record.heart = 3;
    // The coin tells the copies apart: a test that stores 900 in one file and 700 in another sees
    // from it which one was loaded.
    record.coin = coin;
    record.gem = 42;
    record.heartTimeStamp = 851234567.25;
    record.firstDayTimeStamp = 850000000;
    record.boosts = {{1000000, 2, false}, {2000000, 3, true}};
    record.items = {{101, 3, 851230000.5}, {301, 2, 0}};
    record.levels = {{1, 1, 1}, {1, 2, 0}};
    record.tutorialsData = {1, 5};
    record.eventProgresses.push_back(EventProgress(300001, 4, 72, 851000000));
    record.skins = {0, 1};
    return record;
}

std::string Sealed(const GameData& record) {
    return DataController::EncodeRecord(record.ToJson(), DataController::BuildKey());
}

class SaveRecoveryTest : public DataTest {
protected:
    fs::path Folder() { return eng().paths().persistentDataPath; }
    fs::path Data() { return Folder() / "data.dat"; }
    fs::path Backup() { return Folder() / "data.dat.bak"; }
    fs::path Plain() { return Folder() / "errordata.json"; }
    void Put(const fs::path& path, const std::string& bytes) {
        ASSERT_TRUE(engine::WriteFileAtomic(path, bytes));
    }
    // Files set aside under `prefix` + ".corrupt-<stamp>".
    std::vector<fs::path> SetAside(const std::string& prefix) {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(Folder())) {
            // rfind at position 0 is a starts-with test. As .corrupt- must follow the prefix
            // directly, a data.dat.bak set aside does not count for data.dat.
            if (entry.path().filename().string().rfind(prefix + ".corrupt-", 0) == 0) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
    // A sealed container whose text was changed after the digest was taken.
    static std::string Tampered(const GameData& record) {
        std::string bytes = Sealed(record);
        // Flips one bit and keeps the length. Offset 30 has to lie in the text, past the
        // container's header, so that the container still parses and only the digest gives the
        // damage away.
        bytes[30] = static_cast<char>(bytes[30] ^ 0x01);
        return bytes;
    }
};

TEST_F(SaveRecoveryTest, AContainerThatDoesNotMatchItsDigestLoadsTheBackup) {
    Put(Data(), Tampered(SampleRecord(900)));
    Put(Backup(), Sealed(SampleRecord(700)));
    engine::ScopedLogCapture log(engine::LogLevel::Warning);
    BootData();
    EXPECT_EQ(record().coin, 700);
    EXPECT_TRUE(log.Contains("does not match its digest"));
    EXPECT_TRUE(log.Contains("restored from \"data.dat.bak\""));
    const std::vector<fs::path> aside = SetAside("data.dat");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(engine::ReadFile(aside[0]), Tampered(SampleRecord(900)));
    // The restored record is written back at once, sealed with its digest.
    EXPECT_EQ(SavedRecord().coin, 700);
    const std::optional<std::string> written = engine::ReadFile(Data());
    ASSERT_TRUE(written);
    EXPECT_EQ(NrbfString::DecodeChecked(*written).digest, NrbfString::Digest::Matches);
}

TEST_F(SaveRecoveryTest, ThePlainCopyIsTriedAndEverythingUnusableIsSetAsideBeforeStartingAnew) {
    // The explicit length of 15 (5 bytes and 10 characters) keeps the zero bytes; without it the
    // string would end at the first one and be empty.
    const std::string garbage("\x00\x01\x00\x00\x00not a save", 15);
    Put(Data(), garbage);
    GameData plain = SampleRecord(321);
    Put(Plain(), plain.ToJson());
    BootData();
    EXPECT_EQ(record().coin, 321);
    EXPECT_EQ(SetAside("data.dat").size(), 1u);
    EXPECT_TRUE(SetAside("errordata.json").empty());

    // Neither copy usable: both are kept aside, and the first save of the new record leaves them.
    Restart();
    Put(Data(), garbage);
    Put(Plain(), "{\"coin\": 12");
    engine::ScopedLogCapture log(engine::LogLevel::Error);
    BootData();
    EXPECT_TRUE(log.Contains("\"data.dat\" could not be loaded"));
    EXPECT_TRUE(log.Contains("\"errordata.json\" is not a record"));
    EXPECT_EQ(record().heart, 5);
    EXPECT_EQ(record().coin, 0);
    data().SetCoin(3);
    EXPECT_EQ(SavedRecord().coin, 3);
    const std::vector<fs::path> plainAside = SetAside("errordata.json");
    ASSERT_EQ(plainAside.size(), 1u);
    EXPECT_EQ(engine::ReadFile(plainAside[0]), "{\"coin\": 12");
    // One from each half of the test: Restart does not clear the folder.
    EXPECT_EQ(SetAside("data.dat").size(), 2u);
}

TEST_F(SaveRecoveryTest, AWrongKindOfFieldCostsOnlyThatField) {
    WriteSave(R"({"heart":"five","coin":12,"gem":-4,"levels":[{"chapterId":1,"id":1,"level":1}]})");
    engine::ScopedLogCapture log(engine::LogLevel::Warning);
    BootData();
    EXPECT_TRUE(log.Contains("/heart: expected an integer, found string"));
    EXPECT_TRUE(log.Contains("/gem: -4 is outside 0..2147483647, clamped to 0"));
    EXPECT_FALSE(log.Contains("could not be loaded"));
    // A wrong kind gives the field's default 0, not the 5 hearts of a new player, because the rest
    // of the record was loaded.
    EXPECT_EQ(record().heart, 0);
    EXPECT_EQ(record().coin, 12);
    EXPECT_TRUE(record().GetLevel(1, 1)->completed());
    EXPECT_TRUE(SetAside("data.dat").empty());
}

TEST_F(SaveRecoveryTest, NestingPastTheLimitTakesTheDamagedFilePath) {
    // The object is level 1 and the first bracket, at byte 18 counted from 0, is level 2. With a
    // limit of 16 the bracket at byte 18 + 15 = 33 is level 17 and is refused.
    WriteSave(R"({"coin":8,"skins":)" + std::string(60, '[') + std::string(60, ']') + "}");
    BootCatalogue();
    // Built by hand in place of BootData because maxDepth has to be lowered before the steps that
    // load the save.
    DataController& controller = root_->CreateChild("Data").AddComponent<DataController>();
    controller.readLimits.maxDepth = 16;
    engine::ScopedLogCapture log(engine::LogLevel::Error);
    StepUntil([&controller] { return controller.isLoaded(); }, 120);
    EXPECT_TRUE(log.Contains("nested deeper than 16 levels at byte 33"));
    EXPECT_EQ(record().coin, 0);
    EXPECT_EQ(record().heart, 5);
    EXPECT_EQ(SetAside("data.dat").size(), 1u);
}

TEST_F(SaveRecoveryTest, AFileThatCannotBeReadIsLeftAsItIsAndNeverOverwritten) {
    // A folder where the file should be cannot be read as one, whoever runs the test.
    fs::create_directory(Data());
    Put(Data() / "inside", "kept");
    engine::ScopedLogCapture log(engine::LogLevel::Error);
    BootData();
    EXPECT_TRUE(log.Contains("\"data.dat\" cannot be read"));
    EXPECT_TRUE(data().isSaveBlocked());
    EXPECT_EQ(record().heart, 5);
    // A change, an explicit flush and two frames are tried; none may write, neither data.dat nor
    // the plain copy.
    data().SetCoin(10);
    data().FlushSave();
    Frames(2);
    EXPECT_TRUE(fs::is_directory(Data()));
    EXPECT_EQ(engine::ReadFile(Data() / "inside"), "kept");
    EXPECT_TRUE(SetAside("data.dat").empty());
    EXPECT_FALSE(fs::exists(Plain()));
}

// PCG32 (XSH-RR) with a fixed seed: the same mutations on every run.
class Pcg32 {
public:
    // Two steps with the seed added between them, so that the seed is mixed in before the first
    // number is handed out.
    explicit Pcg32(std::uint64_t seed) {
        Next();
        state_ += seed;
        Next();
    }
    std::uint32_t Next() {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + kIncrement;
        const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<std::uint32_t>(old >> 59u);
        // A rotation of 0 would need a shift by 32, which is undefined for 32 bits; the mask makes
        // it 0, and x | x is x.
        return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
    }
    // A bound of 0 gives 0 without drawing a number, which avoids a division by zero.
    std::size_t Below(std::size_t bound) { return bound == 0 ? 0 : Next() % bound; }

private:
    static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
    std::uint64_t state_ = 0;
};

// One contiguous change: a flipped bit, a cut, or a few inserted bytes.
std::string Mutate(const std::string& bytes, Pcg32& random) {
    std::string out = bytes;
    switch (random.Below(3)) {
        case 0: {
            const std::size_t at = random.Below(out.size());
            out[at] = static_cast<char>(out[at] ^ (1u << random.Below(8)));
            break;
        }
        case 1:
            // The new length is 0 to size - 1, so at least one byte is cut and the result may be
            // empty.
            out.resize(random.Below(out.size()));
            break;
        default: {
            std::string inserted(1 + random.Below(4), '\0');
            for (char& c : inserted) {
                c = static_cast<char>(random.Next() & 0xFF);
            }
            out.insert(random.Below(out.size() + 1), inserted);
            break;
        }
    }
    return out;
}

TEST(SaveDecoderFuzzTest, AMutatedSaveLoadsAsTheOriginalARepairedRecordOrNothingSetAside) {
    const std::string key = DataController::BuildKey();
    const GameData original = SampleRecord(1250);
    const GameData previous = SampleRecord(1000);
    const std::string sealed = Sealed(original);
    Pcg32 random(20261224);
    int originals = 0;
    int restored = 0;
    int repaired = 0;
    int fresh = 0;
    for (int i = 0; i < 3000; ++i) {
        StoredRecordCopies copies;
        copies.data = Mutate(sealed, random);
        // Every fourth run has a backup, 750 of the 3000, so restoring and repairing both get
        // their share.
        const bool withBackup = i % 4 == 0;
        if (withBackup) {
            copies.backup = Sealed(previous);
        }
        const RecoveredRecord result = RecoverRecord(copies, key);
        SCOPED_TRACE(i);
        switch (result.source) {
            case RecordSource::Data:
                // The bytes differ from the sealed ones in each run, so this is damage that left
                // the record whole: it must equal the original in full.
                ASSERT_EQ(*result.record, original);
                ++originals;
                break;
            case RecordSource::Backup:
                ASSERT_TRUE(withBackup);
                ASSERT_EQ(*result.record, previous);
                ASSERT_TRUE(result.setAsideData);
                ++restored;
                break;
            case RecordSource::DamagedData:
                // Reading what is left of damaged data comes after the backup, so it must not
                // happen when a good one is there.
                ASSERT_FALSE(withBackup);
                ASSERT_TRUE(result.record->OutOfRange().empty());
                ASSERT_TRUE(result.setAsideData);
                ++repaired;
                break;
            case RecordSource::Fresh:
                // No record at all: starting a new one is left to the caller.
                ASSERT_FALSE(result.record);
                ASSERT_TRUE(result.setAsideData);
                ++fresh;
                break;
            case RecordSource::Plain:
                FAIL() << "no plain copy was given";
        }
    }
    // Every outcome was reached, so the loop exercised each path.
    EXPECT_GT(originals, 0);
    EXPECT_GT(restored, 0);
    EXPECT_GT(repaired, 0);
    EXPECT_GT(fresh, 0);
}

}  // namespace
}  // namespace velmora::testing
