/*
 * Drives DataController through loading, changes to the record, saving, cloud upload and restart,
 * and checks the bytes that NrbfString writes and accepts. Most tests boot the controllers on the
 * fixture content, change values through the setters, and compare the record in memory with the
 * JSON decoded from data.dat. Time is controlled by the test: Seconds runs the engine forward and
 * clock() moves the UTC clock, so delays and stamps can be checked exactly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/message_manager.hpp"
#include "core/utils.hpp"
#include "data/data_test.hpp"
#include "data/nrbf_string.hpp"
#include "engine/log/log.hpp"
#include "engine/storage/file_io.hpp"
#include "online/game_services.hpp"

namespace velmora::testing {
namespace {

class DataControllerTest : public DataTest {
protected:
    std::filesystem::path SavePath() { return eng().paths().persistentDataPath / "data.dat"; }
    // Flushes first, because a save still waiting to be written would leave older contents in the
    // file. A missing file fails the test and gives an empty string, so the empty optional is not
    // dereferenced.
    std::string SavedJson() {
        data().FlushSave();
        auto bytes = engine::ReadFile(SavePath());
        EXPECT_TRUE(bytes.has_value());
        return bytes ? DataController::DecodeRecord(*bytes, DataController::BuildKey())
                     : std::string();
    }
    // Gives the engine's current UTC time in the unit of the record's stamps. A stamp equals it
    // only while the clock has not moved since the stamp was set.
    double Now() { return Utils::ConvertToUnixTime(eng().time().UtcNow()); }
};

TEST_F(DataControllerTest, LoadWaitsHalfASecondThenRunsTheStepsInOrderAndAnnouncesCompletion) {
    BootCatalogue();
    MessageRecorder recorder;
    MessageManager::instance(eng())->AddSubcriber(VekMessageType::OnLoadingCompleted, &recorder);
    std::vector<LoadStep> order;
    // The controller is added by hand because BootData would step until the load is over, and the
    // hooks must be in place before that.
    DataController& controller = root_->CreateChild("Data").AddComponent<DataController>();
    // The hooks are registered in a different order from the one expected below (LiveEvents is
    // first here and last there), so the order must come from the controller and not from
    // registration.
    for (LoadStep step : {LoadStep::LiveEvents, LoadStep::TutorialEvents, LoadStep::AdsSettings,
                          LoadStep::LocalNotifications}) {
        controller.SetLoadStepHook(step, [&order, &recorder, this, step] {
            order.push_back(step);
            EXPECT_EQ(recorder.received.size(), 0u);  // completion comes after every step
            if (step == LoadStep::LiveEvents) {
                EXPECT_NE(levels().currentLevel, nullptr);  // the current level is set before
            }
        });
    }
    // 0.45 s is still short of the half-second wait. The next 0.1 s brings the total to 0.55 s,
    // and the whole load has to finish within it.
    Seconds(0.45);
    EXPECT_FALSE(controller.gameData.has_value());
    EXPECT_FALSE(controller.isLoaded());
    EXPECT_TRUE(order.empty());
    Seconds(0.1);
    ASSERT_TRUE(controller.isLoaded());
    EXPECT_EQ(order, (std::vector<LoadStep>{LoadStep::TutorialEvents, LoadStep::AdsSettings,
                                            LoadStep::LocalNotifications, LoadStep::LiveEvents}));
    EXPECT_EQ(recorder.CountOf(VekMessageType::OnLoadingCompleted), 1);
    // No file: a new record, which is not written until something saves it.
    EXPECT_EQ(record().heart, 5);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    // The classification table was read during the load.
    EXPECT_EQ(
        PlayerClassifyController::Instance(eng())->playerClassifyData.adsFullConditions.size(), 3u);
}

// One write of the heart count: the value before, the value passed to SetHeart, the value the
// record must then hold, and whether heartTimeStamp must move to the present.
struct HeartCase {
    int current;
    int written;
    int stored;
    bool restartsPeriod;
};

TEST_F(DataControllerTest, HeartRuleClampsRestartsThePeriodAndAnnouncesTheChange) {
    BootData();
    MessageRecorder recorder;
    MessageManager::instance(eng())->AddSubcriber(VekMessageType::OnDataChange, &recorder);
    // The period restarts when one heart is taken from a full 5 (5 to 4) and when the write
    // reaches 5 (3 to 5, or 7 clamped to 5). It keeps running for 4 to 3, for 2 to -1, which is
    // stored as 0, and for 5 to 3.
    const HeartCase cases[] = {
        {5, 4, 4, true}, {4, 3, 3, false},  {3, 5, 5, true},
        {5, 7, 5, true}, {2, -1, 0, false}, {5, 3, 3, false},
    };
    int published = 0;
    for (const HeartCase& c : cases) {
        record().heart = c.current;
        // A stamp of 1 is far from the present clock, so an untouched stamp cannot be mistaken for
        // one that was just set.
        record().heartTimeStamp = 1;
        clock().AdvanceSeconds(10);
        data().SetHeart(c.written);
        EXPECT_EQ(record().heart, c.stored) << c.current << " -> " << c.written;
        if (c.restartsPeriod) {
            EXPECT_DOUBLE_EQ(record().heartTimeStamp, Now()) << c.current << " -> " << c.written;
        } else {
            EXPECT_DOUBLE_EQ(record().heartTimeStamp, 1) << c.current << " -> " << c.written;
        }
        // The expected count grows by one per case, so each write must announce exactly one
        // change, even when its value was clamped.
        EXPECT_EQ(recorder.CountOf(VekMessageType::OnDataChange), ++published);
        EXPECT_EQ(GameData::FromJson(SavedJson()).heart, c.stored);
    }
}

TEST_F(DataControllerTest, CurrenciesClampAndSaturateInsteadOfWrapping) {
    BootData();
    data().SetCoin(-5);
    EXPECT_EQ(data().Coin(), 0);
    // 2147483640 + 100 would pass the 32-bit maximum, so the balance stops at 2147483647. Taking
    // away 3000000000, an amount that itself needs more than 32 bits, stops at 0.
    data().SetCoin(2147483640);
    data().AddCoin(100);
    EXPECT_EQ(data().Coin(), 2147483647);
    data().AddCoin(-3000000000LL);
    EXPECT_EQ(data().Coin(), 0);
    data().SetGem(2147483647);
    data().AddGem(1);
    EXPECT_EQ(data().Gem(), 2147483647);
    // After saturating, the balance moves normally again: 2147483647 - 47 = 2147483600.
    data().AddGem(-47);
    EXPECT_EQ(data().Gem(), 2147483600);
    const GameData saved = GameData::FromJson(SavedJson());
    EXPECT_EQ(saved.coin, 0);
    EXPECT_EQ(saved.gem, 2147483600);

    clock().AdvanceSeconds(30);
    // The negative duration is stored as 0, yet the stamp still moves to the present. The 30 s
    // step before it makes that visible.
    data().SetUnlimitedHeartDuration(-3);
    EXPECT_EQ(data().UnlimitedHeartDuration(), 0);
    EXPECT_DOUBLE_EQ(record().unlimitedHeartTimeStamp, Now());
    data().SetUnlimitedHeartDuration(3600);
    EXPECT_EQ(GameData::FromJson(SavedJson()).unlimitedHeartDuration, 3600);
}

TEST_F(DataControllerTest, FirstUseOfABoostIsFreeThenEachUseCostsOneAndIsReported) {
    BootData();
    const int speed = static_cast<int>(BoostType::MoveSpeed);
    // The first use leaves the quantity at 3 and sends no event. The second takes it to 2 and
    // sends one event that carries the current level as "1_1".
    data().UseBoost(speed);
    EXPECT_EQ(data().GetBoostQuantity(speed), 3);
    EXPECT_TRUE(analytics().events().empty());
    data().UseBoost(speed);
    EXPECT_EQ(data().GetBoostQuantity(speed), 2);
    ASSERT_EQ(analytics().events().size(), 1u);
    EXPECT_EQ(analytics().events()[0].name, "used_booster_speed");
    EXPECT_EQ(
        analytics().events()[0].parameters,
        (std::vector<AnalyticsParameter>{{analytics::kParameterLevelName, std::string("1_1")}}));
    EXPECT_EQ(GameData::FromJson(SavedJson()).GetBoost(speed)->quantity, 2);

    // With none left, a use must leave the quantity at 0 and not take it to -1.
    record().GetBoost(speed)->quantity = 0;
    data().UseBoost(speed);
    EXPECT_EQ(data().GetBoostQuantity(speed), 0);
}

TEST_F(DataControllerTest, EveryBoostKindHasItsEventAndTestDevicesReportNothing) {
    BootData();
    const std::pair<BoostType, const char*> kinds[] = {
        {BoostType::MoveSpeed, "used_booster_speed"},
        {BoostType::WorkSpeed, "used_booster_time"},
        {BoostType::DoubleCoin, "used_booster_x2coin"},
        {BoostType::Magic, "used_booster_hat"},
        {BoostType::Candy, "used_booster_candy"}};
    // Each kind is used twice but reported once, because the free first use sends nothing.
    for (const auto& [kind, event] : kinds) {
        const int id = static_cast<int>(kind);
        data().AddBoost(id, 2);  // Magic and Candy are not in the fixture catalogue: created here
        data().UseBoost(id);     // free
        data().UseBoost(id);
        EXPECT_EQ(analytics().CountOf(event), 1) << event;
    }
    // For a tester the use still costs one boost, but the event total stays at 5, one for each
    // kind in the loop above.
    eng().system<GameServices>().SetTester(true);
    const int time = static_cast<int>(BoostType::WorkSpeed);
    const int before = data().GetBoostQuantity(time);
    data().UseBoost(time);
    EXPECT_EQ(analytics().events().size(), 5u);
    EXPECT_EQ(data().GetBoostQuantity(time), before - 1);
}

TEST_F(DataControllerTest, ItemLevelsStayWithinTheCatalogueAndFinishedUpgradesRaiseTheEffectFlag) {
    BootData();
    data().SetItemLevel(201, 9);  // clamped to 5, above the tea's maximum of 3
    EXPECT_EQ(record().GetItem(201)->level, 5);
    // This read also corrects the record: the stored level is 5 before the call and 3 after it, so
    // the order of these three checks matters.
    EXPECT_EQ(data().GetItemLevel(201), 3);
    EXPECT_EQ(record().GetItem(201)->level, 3);
    data().SetItemLevel(101, 0);
    EXPECT_EQ(data().GetItemLevel(101), 1);
    // An id without an item reads as level 0, while an existing item written with 0 comes back as
    // 1.
    EXPECT_EQ(data().GetItemLevel(4242), 0);
    EXPECT_FALSE(data().HasItem(4242));

    data().SetItemStamp(301, 1234.5);
    EXPECT_DOUBLE_EQ(record().GetItem(301)->timeStamp, 1234.5);
    // A running stamp leaves the settings key alone. Writing 0 marks the upgrade as finished and
    // stores 1 under the item id written as text.
    EXPECT_FALSE(eng().settings().HasKey("301"));
    data().SetItemStamp(301, 0);
    EXPECT_EQ(eng().settings().GetInt("301"), 1);
}

TEST_F(DataControllerTest, SignedInSavesArePushedOnceFiveSecondsAfterTheFirstChange) {
    BootData();
    cloud().SetSignedIn(true);
    // The five seconds count from this first change. At 1 + 3.9 = 4.9 s nothing has been sent, and
    // 0.2 s later one upload has. The second change does not restart the wait, but its value of 20
    // is what gets uploaded.
    data().SetCoin(10);
    Seconds(1);
    data().SetCoin(20);
    Seconds(3.9);
    EXPECT_TRUE(cloud().uploads().empty());
    Seconds(0.2);
    ASSERT_EQ(cloud().uploads().size(), 1u);
    EXPECT_EQ(GameData::FromJson(cloud().uploads()[0]).coin, 20);
    Seconds(10);
    EXPECT_EQ(cloud().uploads().size(), 1u);
}

TEST_F(DataControllerTest, PushWaitsForGameTimeAndSkipsChangesMadeWhileSignedOut) {
    BootData();
    // A change made while signed out is not kept for later: signing in afterwards and waiting 10 s
    // uploads nothing.
    data().SetCoin(5);
    Seconds(6);
    cloud().SetSignedIn(true);
    Seconds(10);
    EXPECT_TRUE(cloud().uploads().empty());

    // At time scale 0 game time stands still, so these 20 s do not count towards the delay. The
    // change stays pending and is sent within 5.1 s of the scale returning to 1.
    eng().time().SetTimeScale(0);
    data().SetCoin(6);
    Seconds(20);
    EXPECT_TRUE(cloud().uploads().empty());
    eng().time().SetTimeScale(1);
    Seconds(5.1);
    EXPECT_EQ(cloud().uploads().size(), 1u);
}

TEST_F(DataControllerTest, SaveRoundTripsThroughARestartAndIgnoresTrailingBytes) {
    BootData();
    record().tutorialsData = {1, 2};
    record().dayPlayed = {0, 3};
    CompleteLevels(1, 2);
    data().SetItemLevel(101, 4);
    data().SetGem(77);
    const std::string json = record().ToJson();
    data().FlushSave();
    // The flush also leaves the record as plain JSON in errordata.json, and it must equal the text
    // inside data.dat.
    EXPECT_EQ(engine::ReadFile(eng().paths().persistentDataPath / "errordata.json"), json);
    EXPECT_EQ(SavedJson(), json);

    // Bytes after the end record, as an older writer that did not truncate would leave them.
    auto bytes = engine::ReadFile(SavePath());
    ASSERT_TRUE(bytes);
    // The length 9 (two control bytes and seven letters) is given because the literal contains a
    // zero byte, where a plain C string would end.
    ASSERT_TRUE(engine::WriteFileAtomic(SavePath(), *bytes + std::string("\x0b\x00garbage", 9)));

    Restart();
    // The capture starts after the restart, so it holds only errors from the second load. The
    // trailing bytes must not cause one.
    engine::ScopedLogCapture log(engine::LogLevel::Error);
    BootData();
    EXPECT_EQ(record().ToJson(), json);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(levels().GetCurrentTotalPassedLevel(), 2);
    EXPECT_EQ(data().GetItemLevel(101), 4);
}

TEST_F(DataControllerTest, UnreadableSaveIsMovedAsideAndTheGameStartsAnew) {
    // The length 15 is five leading bytes plus the ten characters of the text. It is needed
    // because the literal begins with a zero byte.
    const std::string garbage("\x00\x01\x00\x00\x00not a save", 15);
    ASSERT_TRUE(engine::WriteFileAtomic(SavePath(), garbage));
    engine::ScopedLogCapture log(engine::LogLevel::Error);
    BootData();
    EXPECT_TRUE(log.Contains("\"data.dat\" could not be loaded"));
    EXPECT_EQ(record().heart, 5);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    std::vector<std::filesystem::path> aside;
    // The test fixes only the start of the new file name, so it searches the folder for that
    // prefix and expects exactly one match.
    for (const auto& entry :
         std::filesystem::directory_iterator(eng().paths().persistentDataPath)) {
        if (entry.path().filename().string().rfind("data.dat.corrupt-", 0) == 0) {
            aside.push_back(entry.path());
        }
    }
    ASSERT_EQ(aside.size(), 1u);
    data().SetCoin(3);  // the first save writes a new file and leaves the old one alone
    EXPECT_EQ(engine::ReadFile(aside[0]), garbage);
    EXPECT_EQ(GameData::FromJson(SavedJson()).coin, 3);
}

TEST_F(DataControllerTest, ScrambledRecordThatIsNotASaveAlsoStartsAnew) {
    // The container itself is valid here. The load fails one step later, because the decoded JSON
    // is an array and not an object.
    WriteSave(R"([{"heart": 2}])");
    engine::ScopedLogCapture log(engine::LogLevel::Error);
    BootData();
    EXPECT_TRUE(log.Contains("expected an object, found array"));
    EXPECT_EQ(record().heart, 5);
}

TEST_F(DataControllerTest, SavedFileOfThisFormatStillLoads) {
    // Written by this build; a change to the file format breaks this test.
    std::filesystem::copy_file(FixturePath("saves/data_format_1.dat"), SavePath());
    // Its stamps are of December 2026: a clock before them would restart them at load.
    clock().SetUtc(engine::DateTime::FromCivil(2027, 1, 1));
    BootData();
    EXPECT_EQ(record().heart, 3);
    EXPECT_EQ(record().coin, 1250);
    EXPECT_EQ(record().gem, 42);
    EXPECT_EQ(record().lostCount, 1);
    EXPECT_DOUBLE_EQ(record().heartTimeStamp, 851234567.25);
    EXPECT_EQ(*record().GetItem(101), (ItemState{101, 3, 851230000.5}));
    EXPECT_EQ(*record().GetBoost(1000000), (BoostState{1000000, 2, false}));
    EXPECT_TRUE(record().GetLevel(1, 1)->completed());
    EXPECT_TRUE(record().GetLevel(1, 2)->completed());
    EXPECT_FALSE(record().GetLevel(1, 3)->completed());
    EXPECT_EQ(record().tutorialsData, (std::vector<int>{1, 5}));
    ASSERT_EQ(record().eventProgresses.size(), 1u);
    EXPECT_EQ(record().eventProgresses[0], EventProgress(300001, 4, 72, 851000000));
    EXPECT_EQ(record().skins, (std::vector<int>{0, 1, 3}));
}

TEST(NrbfStringTest, WritesTheSingleStringRecordAndReadsItBack) {
    const std::string bytes = NrbfString::Encode("hi");
    // The literal contains zero bytes, so its full length of 26 has to be given.
    const std::string expected(
        "\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00"
        "\x06\x01\x00\x00\x00\x02hi\x0b",
        26);
    EXPECT_EQ(bytes, expected);
    const std::string text(300, 'x');
    const std::string longBytes = NrbfString::Encode(text);
    // The length field starts at offset 22, after 17 + 1 + 4 bytes. 300 is 2 * 128 + 44, so the
    // low byte is 44 with the continue bit set (0xac) and the next byte is 2.
    EXPECT_EQ(longBytes.substr(22, 2), std::string("\xac\x02", 2));  // 300 as a 7-bit varint
    EXPECT_EQ(NrbfString::Decode(longBytes), text);
    EXPECT_EQ(NrbfString::Decode(bytes + "tail"), "hi");
    // Input without its final end byte, input cut before the length field and empty input must
    // each throw and not return part of a text.
    EXPECT_THROW(NrbfString::Decode(bytes.substr(0, bytes.size() - 1)), std::runtime_error);
    EXPECT_THROW(NrbfString::Decode(bytes.substr(0, 20)), std::runtime_error);
    EXPECT_THROW(NrbfString::Decode(""), std::runtime_error);
    std::string wrongRecord = bytes;
    // Offset 17 holds the kind of the record, 6 in the bytes above. Another kind is refused even
    // though the rest is intact.
    wrongRecord[17] = 7;
    EXPECT_THROW(NrbfString::Decode(wrongRecord), std::runtime_error);
}

}  // namespace
}  // namespace velmora::testing
