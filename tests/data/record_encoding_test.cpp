// The bytes of a stored record are pinned: players' existing save files must keep loading, and a
// record written today must read the same in every build.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/utils.hpp"
#include "data/data_controller.hpp"
#include "data/game_data.hpp"
#include "engine/crypto/crypto.hpp"

namespace velmora::testing {
namespace {

// A small record touching every kind of field, with numbers that stress the number format.
GameData SmallRecord() {
    GameData record;
    record.heart = 4;
    record.unlimitedHeartDuration = 3600;
    // The largest 32-bit value must come through unchanged, unlike gem, whose -17 is below its
    // range and is clamped to 0 on reading.
    record.coin = std::numeric_limits<std::int32_t>::max();
    record.gem = -17;
    record.heartTimeStamp = 851234567.0;
    record.unlimitedHeartTimeStamp = 851234567.25;
    record.firstDayTimeStamp = 0.1;
    record.boosts = {{1000000, 3, true}, {2000000, 0, false}};
    // The stamps cover the number forms: a plain zero, a fraction, a small and a large exponent, a
    // negative zero that keeps its sign, and 1e10, which is still written in full as
    // 10000000000.0.
    record.items = {{1001, 5, 0.0},  {1002, 2, 9999999999.5}, {1003, 1, 1e-7},
                    {1004, 3, -0.0}, {1005, 4, 1e10},         {1006, 1, 123456789012345678.0}};
    record.levels = {{1, 1, 1}, {1, 2, 0}, {std::numeric_limits<std::int32_t>::min(), 3, 1}};
    record.tutorialsData = {0, 5, -3};
    record.dayPlayed = {};
    // 12 is the progress; the 72 hours are written as a lifeTime of 259200 seconds.
    EventProgress event(300001, 12, 72, 851000000.5);
    event.rewardProgress = {1, 2};
    event.isDone = true;
    // The second, default event shows that zeros, false and empty lists are written out and not
    // left off.
    record.eventProgresses = {event, EventProgress{}};
    record.skins = {0, 1};
    return record;
}

// The record's text: keys in table order, integral doubles with ".0", the shortest digits that
// read back, exponents past the fixed range.
constexpr const char* kSmallRecordJson =
    R"({"heart":4,"unlimitedHeartDuration":3600,"coin":2147483647,"gem":-17,"lostCount":0,)"
    R"("heartTimeStamp":851234567.0,"unlimitedHeartTimeStamp":851234567.25,)"
    R"("firstDayTimeStamp":0.1,"boosts":[{"id":1000000,"quantity":3,"firstTime":true},)"
    R"({"id":2000000,"quantity":0,"firstTime":false}],"machines":[],"ingredients":[],"rooms":[],)"
    R"("items":[{"id":1001,"level":5,"timeStamp":0.0},{"id":1002,"level":2,)"
    R"("timeStamp":9999999999.5},{"id":1003,"level":1,"timeStamp":1e-07},)"
    R"({"id":1004,"level":3,"timeStamp":-0.0},{"id":1005,"level":4,"timeStamp":10000000000.0},)"
    R"({"id":1006,"level":1,"timeStamp":1.2345678901234568e+17}],)"
    R"("levels":[{"chapterId":1,"id":1,"level":1},{"chapterId":1,"id":2,"level":0},)"
    R"({"chapterId":-2147483648,"id":3,"level":1}],"tutorialsData":[0,5,-3],"dayPlayed":[],)"
    R"("eventProgresses":[{"id":300001,"progress":12,"milestone":0,"rewardProgress":[1,2],)"
    R"("lifeTime":259200,"firstSpawn":851000000.5,"isDone":true},{"id":0,"progress":0,)"
    R"("milestone":0,"rewardProgress":[],"lifeTime":0,"firstSpawn":0.0,"isDone":false}],)"
    R"("skins":[0,1]})";

std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    // Unsigned, because a plain char may be negative for bytes from 0x80 up, and c >> 4 would then
    // index before the table. 0xC3 gives 12 and 3, so "c3".
    for (unsigned char c : bytes) {
        hex.push_back(kDigits[c >> 4]);
        hex.push_back(kDigits[c & 0x0f]);
    }
    return hex;
}

TEST(RecordEncodingTest, ASmallRecordWritesTheSameTextAndBytesAsEver) {
    const GameData record = SmallRecord();
    const std::string json = record.ToJson();
    // The text is compared first, so a change in the number format shows as readable JSON; size
    // and SHA-256 then pin the encoded bytes.
    EXPECT_EQ(json, kSmallRecordJson);
    const std::string key = DataController::BuildKey();
    const std::string bytes = DataController::EncodeRecord(json, key);
    EXPECT_EQ(bytes.size(), 1110u);
    EXPECT_EQ(engine::Sha256Hex(bytes),
              "30d06ca0e0568f5e88d4670fe964b35fd8f3a11991265ba1dd96ed25871e2a63");
    EXPECT_EQ(DataController::DecodeRecord(bytes, key), json);
    // Reading it back keeps every value but the two out of range, which are clamped.
    GameData expected = record;
    expected.gem = 0;
    // items[5] is item 1006, whose stamp of about 1.2e17 is past the limit.
    expected.items[5].timeStamp = GameData::kMaxStamp;
    FieldRepairs repairs;
    EXPECT_EQ(GameData::FromJson(DataController::DecodeRecord(bytes, key), repairs), expected);
    EXPECT_EQ(repairs.lines().size(), 2u);
}

TEST(RecordEncodingTest, NonFiniteNumbersAreWrittenAsNull) {
    // JSON has no spelling for NaN or infinity. The stamps are set both at the top level and in a
    // list element, so both places are covered.
    GameData record;
    record.heartTimeStamp = std::nan("");
    record.firstDayTimeStamp = std::numeric_limits<double>::infinity();
    record.items = {{7, 1, -std::numeric_limits<double>::infinity()}};
    EXPECT_EQ(record.ToJson(),
              R"({"heart":0,"unlimitedHeartDuration":0,"coin":0,"gem":0,"lostCount":0,)"
              R"("heartTimeStamp":null,"unlimitedHeartTimeStamp":0.0,"firstDayTimeStamp":null,)"
              R"("boosts":[],"machines":[],"ingredients":[],"rooms":[],)"
              R"("items":[{"id":7,"level":1,"timeStamp":null}],"levels":[],"tutorialsData":[],)"
              R"("dayPlayed":[],"eventProgresses":[],"skins":[]})");
}

TEST(RecordEncodingTest, ScramblingIsPinnedForPlainAndMixedTextAndKeys) {
    struct Case {
        std::string text;
        std::string key;
        const char* hex;
    };
    // The scrambling works on UTF-16 units, so the emoji uses up two key characters: with the
    // nine-character key D83D and DE00 turn into D875 and DE30, which write as F0 AD 98 B0 in
    // UTF-8.
    const std::string mixed = "{\"a\":1} h\xC3\xA9llo \xF0\x9F\x98\x80 w\xC3\xB6rld \xE2\x82\xAC!";
    const std::string plain = "plain ascii text, 0123456789";
    // Three characters in four bytes: the key advances by character. The plain text's l (6C) meets
    // é (E9) and gives 85, which takes two bytes in UTF-8, C2 85; the result is therefore longer
    // than the text.
    const std::string accentedKey = "k\xC3\xA9y";
    for (const Case& c : {
             Case{mixed, "Vm0r4H0tl",
                  "2d4f51500e794d5404c2bf015c1d14f0ad98b0541bc2a01f5c1614e283a411"},
             Case{plain, "Vm0r4H0tl", "2601511b5a6851070f3f041006513044584c665c0241007d0643546f"},
             Case{mixed, accentedKey,
                  "10c38b1849c3934816c38911c282c2851504c389f0a189abc3890ec29dc29b150fc389e283954a"},
             Case{plain, accentedKey,
                  "1bc2851802c287590ac29a1a02c280591fc28c011fc385595bc3984b58c39d4c5dc39e4152"},
         }) {
        SCOPED_TRACE(c.hex);
        const std::string scrambled = Utils::XOROperator(c.text, c.key);
        EXPECT_EQ(Hex(scrambled), c.hex);
        // XOR with the same key undoes itself, so one function both scrambles and restores.
        EXPECT_EQ(Utils::XOROperator(scrambled, c.key), c.text);
    }
}

}  // namespace
}  // namespace velmora::testing
