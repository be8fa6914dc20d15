/*
 * Checks how GameData reads imperfect JSON: missing or wrong-kind fields keep their defaults,
 * numbers out of range are clamped, and each correction is noted in FieldRepairs under the path of
 * its field. A document nested past the limit, or one whose top level is an array, is refused with
 * an exception. The last test covers the digest that NrbfString can place after the container to
 * show that its bytes have changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "data/game_data.hpp"
#include "data/nrbf_string.hpp"

namespace velmora::testing {
namespace {

bool Mentions(const FieldRepairs& repairs, const std::string& fragment) {
    for (const std::string& line : repairs.lines()) {
        if (line.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(GameDataFieldsTest, EveryKeyMissingReadsAsTheDefaultRecordAndWritesBackTheSame) {
    FieldRepairs repairs;
    const GameData empty = GameData::FromJson("{}", repairs);
    EXPECT_EQ(empty, GameData{});
    EXPECT_TRUE(repairs.empty());
    // Writing the defaults out and reading them back checks that they also survive as explicit
    // values, not just as missing keys.
    EXPECT_EQ(GameData::FromJson(empty.ToJson(), repairs), empty);
}

TEST(GameDataFieldsTest, AFieldOfTheWrongKindKeepsItsDefaultAndTheRestLoads) {
    struct Case {
        const char* coin;
        const char* found;
    };
    // 12.5 counts as a wrong kind: the field wants an integer, and a fraction is not rounded to
    // one.
    for (const Case& c : {Case{R"("12345")", "string"}, Case{"12.5", "number"},
                          Case{"true", "boolean"}, Case{"[1]", "array"}}) {
        SCOPED_TRACE(c.coin);
        // Each document carries three faults: the coin, the first boost's quantity and the second
        // skin. The boost keeps its id and gets quantity 0, but a bad list element is dropped, so
        // [0,"one",3] becomes {0, 3}. The repair still names /skins/1, the position in the source
        // text.
        const std::string json = std::string(R"({"heart":3,"coin":)") + c.coin +
                                 R"(,"gem":40,"boosts":[{"id":1000000,"quantity":"x"},)"
                                 R"({"id":2000000,"quantity":2}],"skins":[0,"one",3]})";
        FieldRepairs repairs;
        const GameData record = GameData::FromJson(json, repairs);
        EXPECT_EQ(record.coin, 0);
        EXPECT_EQ(record.heart, 3);
        EXPECT_EQ(record.gem, 40);
        EXPECT_EQ(record.boosts,
                  (std::vector<BoostState>{{1000000, 0, false}, {2000000, 2, false}}));
        EXPECT_EQ(record.skins, (std::vector<std::int32_t>{0, 3}));
        EXPECT_TRUE(Mentions(repairs, std::string("/coin: expected an integer, found ") + c.found));
        EXPECT_TRUE(Mentions(repairs, "/boosts/0/quantity"));
        EXPECT_TRUE(Mentions(repairs, "/skins/1"));
        EXPECT_EQ(repairs.lines().size(), 3u);
    }
}

TEST(GameDataFieldsTest, ValuesOutOfRangeAreClampedAndNoted) {
    // The path is what the single repair line must start with, and read picks the field to
    // compare. A double holds each 32-bit integer exactly, so one type serves both counts and
    // stamps.
    struct Case {
        const char* json;
        const char* path;
        std::function<double(const GameData&)> read;
        double expected;
    };
    // The limits differ by field: a level's state stops at 1, while an item's level stops at 5.
    // 99999999999 does not fit in 32 bits but still counts as an integer out of range, so it
    // becomes 2147483647 and not the default.
    const Case cases[] = {
        {R"({"coin":-5})", "/coin", [](const GameData& g) { return g.coin; }, 0},
        {R"({"coin":99999999999})", "/coin", [](const GameData& g) { return g.coin; }, 2147483647},
        {R"({"gem":-2147483648})", "/gem", [](const GameData& g) { return g.gem; }, 0},
        {R"({"heart":99})", "/heart", [](const GameData& g) { return g.heart; }, 5},
        {R"({"heart":-3})", "/heart", [](const GameData& g) { return g.heart; }, 0},
        {R"({"unlimitedHeartDuration":-1})", "/unlimitedHeartDuration",
         [](const GameData& g) { return g.unlimitedHeartDuration; }, 0},
        {R"({"boosts":[{"id":1,"quantity":-9}]})", "/boosts/0/quantity",
         [](const GameData& g) { return g.boosts.at(0).quantity; }, 0},
        {R"({"levels":[{"chapterId":1,"id":1,"level":7}]})", "/levels/0/level",
         [](const GameData& g) { return g.levels.at(0).level; }, 1},
        {R"({"items":[{"id":101,"level":9}]})", "/items/0/level",
         [](const GameData& g) { return g.items.at(0).level; }, 5},
        {R"({"heartTimeStamp":1e308})", "/heartTimeStamp",
         [](const GameData& g) { return g.heartTimeStamp; }, GameData::kMaxStamp},
        {R"({"firstDayTimeStamp":-1e308})", "/firstDayTimeStamp",
         [](const GameData& g) { return g.firstDayTimeStamp; }, 0},
        {R"({"eventProgresses":[{"id":3,"lifeTime":-60}]})", "/eventProgresses/0/lifeTime",
         [](const GameData& g) { return g.eventProgresses.at(0).lifeTime; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        FieldRepairs repairs;
        const GameData record = GameData::FromJson(c.json, repairs);
        EXPECT_EQ(c.read(record), c.expected);
        ASSERT_EQ(repairs.lines().size(), 1u);
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test. The colon keeps a longer path from matching.
        EXPECT_EQ(repairs.lines()[0].rfind(std::string(c.path) + ": ", 0), 0u)
            << repairs.lines()[0];
        EXPECT_TRUE(record.OutOfRange().empty());
    }
    // Values at the ends of their ranges are kept as they are.
    FieldRepairs none;
    const GameData edges = GameData::FromJson(
        R"({"heart":5,"coin":2147483647,"gem":0,"levels":[{"level":1}],"heartTimeStamp":1e10})",
        none);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(edges.coin, 2147483647);
}

TEST(GameDataFieldsTest, ARecordInMemoryIsClampedAndANonNumberTakesItsDefault) {
    GameData record;
    record.heart = 7;
    record.unlimitedHeartTimeStamp = std::numeric_limits<double>::quiet_NaN();
    // Together with the two lines above this makes four faults: heart 7, a stamp that is not a
    // number, item level 0 and an infinite item stamp.
    record.items = {{101, 0, std::numeric_limits<double>::infinity()}};
    const FieldRepairs found = record.OutOfRange();
    EXPECT_EQ(found.lines().size(), 4u);
    EXPECT_EQ(record.heart, 7);  // OutOfRange only looks

    FieldRepairs repairs;
    record.ClampToRanges(repairs);
    // Both methods must report the same lines, so a new range rule has to take effect in the
    // look-only check and in the clamping alike.
    EXPECT_EQ(repairs.lines(), found.lines());
    EXPECT_EQ(record.heart, 5);
    // NaN has no nearest limit, so it takes the default of 0. Infinity does have one and becomes
    // kMaxStamp, just as item level 0 becomes 1.
    EXPECT_EQ(record.unlimitedHeartTimeStamp, 0);
    EXPECT_EQ(record.items[0], (ItemState{101, 1, GameData::kMaxStamp}));
    EXPECT_TRUE(record.OutOfRange().empty());
}

TEST(GameDataFieldsTest, NestingPastTheLimitIsNotARecord) {
    // The brackets are balanced, so only the depth is at issue: 60 nested lists inside an object
    // exceed a limit of 16 but fit within 64.
    const std::string deep =
        R"({"coin":1,"skins":)" + std::string(60, '[') + std::string(60, ']') + "}";
    FieldRepairs repairs;
    EXPECT_THROW(GameData::FromJson(deep, repairs, {.maxBytes = 4096, .maxDepth = 16}),
                 std::exception);
    // Within the limit the same document is a record whose wrong-kind list is dropped.
    const GameData record = GameData::FromJson(deep, repairs, {.maxBytes = 4096, .maxDepth = 64});
    EXPECT_EQ(record.coin, 1);
    EXPECT_TRUE(record.skins.empty());
    EXPECT_THROW(GameData::FromJson("[1, 2]", repairs), std::exception);
}

TEST(NrbfDigestTest, TheDigestAfterTheEndRecordTellsAChangedContainer) {
    const std::string sealed = NrbfString::EncodeWithDigest("{\"coin\":5}");
    const std::string plain = NrbfString::Encode("{\"coin\":5}");
    EXPECT_EQ(sealed.substr(0, plain.size()), plain);  // readers of the plain container see it
    EXPECT_EQ(NrbfString::Decode(sealed), "{\"coin\":5}");

    EXPECT_EQ(NrbfString::DecodeChecked(sealed).digest, NrbfString::Digest::Matches);
    EXPECT_EQ(NrbfString::DecodeChecked(sealed + "tail").digest, NrbfString::Digest::Matches);
    EXPECT_EQ(NrbfString::DecodeChecked(plain).digest, NrbfString::Digest::Absent);
    // Trailing bytes that are not a digest count as absent, so a plain container with leftovers is
    // not reported as changed.
    EXPECT_EQ(NrbfString::DecodeChecked(plain + "tail").digest, NrbfString::Digest::Absent);

    std::string changed = sealed;
    // The offset found in the plain container also holds for the sealed one, since both begin with
    // the same bytes. Swapping one digit keeps the length valid, so the text still decodes and
    // only the digest shows the change.
    changed[plain.find('5')] = '6';
    const NrbfString::Checked read = NrbfString::DecodeChecked(changed);
    EXPECT_EQ(read.text, "{\"coin\":6}");
    EXPECT_EQ(read.digest, NrbfString::Digest::Differs);
    // The text is complete here and only the last byte of the digest is missing. A shortened
    // digest must count as differing, not as absent.
    EXPECT_EQ(NrbfString::DecodeChecked(sealed.substr(0, sealed.size() - 1)).digest,
              NrbfString::Digest::Differs);
}

}  // namespace
}  // namespace velmora::testing
