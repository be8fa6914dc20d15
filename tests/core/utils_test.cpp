/*
 * Pins the exact results of the stateless helpers in Utils: duration texts and parts, stamps
 * counted from the year 2000, the XOR text scrambler, and nonce generation with its SHA-256
 * digest. Most cases are input and output pairs that include negative, non-finite or malformed
 * input, so a change of rounding, clamping or refusal shows up here. The random generator is also
 * run with a scripted byte source to make its output predictable. The last case needs an engine
 * fixture because the ad counter lives in the settings.
 */
#include "core/utils.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/test_game.hpp"
#include "core/count_ads_full.hpp"
#include "engine/encoding/utf16.hpp"

namespace velmora::testing {
namespace {

// Hours appear only from 3600 seconds on and do not wrap at a day: 90061 s is 25 h, 1 min and 1 s.
// Negative input keeps the sign on each non-zero part, as division truncating toward zero does, so
// -5 gives "00:-05".
TEST(UtilsTest, DurationTexts) {
    struct SecondsCase {
        int seconds;
        const char* text;
    };
    for (const auto& c :
         {SecondsCase{0, "00:00"}, SecondsCase{59, "00:59"}, SecondsCase{61, "01:01"},
          SecondsCase{3599, "59:59"}, SecondsCase{3600, "1:00:00"}, SecondsCase{3661, "1:01:01"},
          SecondsCase{90061, "25:01:01"}, SecondsCase{-5, "00:-05"},
          SecondsCase{-3600, "-1:00:00"}}) {
        EXPECT_EQ(Utils::FormatTimeSecond(c.seconds), c.text) << c.seconds;
    }
    struct MinutesCase {
        int minutes;
        const char* text;
    };
    // The input is whole minutes here, so the last field stays "00": 75 becomes 1 h 15 min, and
    // -75 splits into -1 and -15.
    for (const auto& c :
         {MinutesCase{0, "00:00"}, MinutesCase{5, "05:00"}, MinutesCase{59, "59:00"},
          MinutesCase{60, "1:00:00"}, MinutesCase{75, "1:15:00"}, MinutesCase{-75, "-1:-15:00"}}) {
        EXPECT_EQ(Utils::FormatTime(c.minutes), c.text) << c.minutes;
    }
    struct EndGameCase {
        float total;
        const char* text;
    };
    // Values below 10 lose their fraction and are padded to two digits (9.4 gives "09"), while
    // 12.5 keeps its fraction. Large totals are written out in full, without an exponent.
    for (const auto& c : {EndGameCase{7, "07"}, EndGameCase{0, "00"}, EndGameCase{9.4f, "09"},
                          EndGameCase{10, "10"}, EndGameCase{12, "12"}, EndGameCase{12.5f, "12.5"},
                          EndGameCase{59, "59"}, EndGameCase{100000, "100000"},
                          EndGameCase{12345678, "12345678"}}) {
        EXPECT_EQ(Utils::FormatTimeEndGame(c.total), c.text) << c.total;
    }
}

TEST(UtilsTest, DurationParts) {
    // 86400 + 3600 + 60 + 1. GetHours counts the total of 25 hours, whereas GetHoursInDay leaves
    // out the full day and gives 1.
    const float oneDayOneHourOneMinuteOneSecond = 90061;
    EXPECT_EQ(Utils::GetDays(oneDayOneHourOneMinuteOneSecond), 1);
    EXPECT_EQ(Utils::GetHours(oneDayOneHourOneMinuteOneSecond), 25);
    EXPECT_EQ(Utils::GetHoursInDay(oneDayOneHourOneMinuteOneSecond), 1);
    EXPECT_EQ(Utils::GetMinutes(oneDayOneHourOneMinuteOneSecond), 1);
    EXPECT_EQ(Utils::GetSeconds(oneDayOneHourOneMinuteOneSecond), 1);
    EXPECT_EQ(Utils::GetSeconds(59.9f), 59);
    // Half a second short of a day is still day 0: parts are cut off, not rounded.
    EXPECT_EQ(Utils::GetDays(86399.5f), 0);
    EXPECT_EQ(Utils::GetMinutes(3599), 59);
    // Damaged values saturate instead of overflowing.
    EXPECT_EQ(Utils::GetHours(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Utils::GetDays(std::numeric_limits<float>::infinity()),
              std::numeric_limits<int>::max());
}

TEST(UtilsTest, StampsCountFromTheYear2000) {
    const engine::DateTime origin = Utils::ConvertFromUnixTime(0);
    EXPECT_EQ(origin, engine::DateTime::FromCivil(2000, 1, 1));
    EXPECT_EQ(origin.Year(), 2000);
    EXPECT_EQ(origin.Hour(), 0);
    // One day and 30 seconds after the origin is 86400 + 30. Moments before the origin give
    // negative stamps, as in the next check.
    EXPECT_EQ(Utils::ConvertToUnixTime(engine::DateTime::FromCivil(2000, 1, 2, 0, 0, 30)), 86430.0);
    EXPECT_EQ(Utils::ConvertToUnixTime(engine::DateTime::FromCivil(1999, 12, 31, 23, 0)), -3600.0);
    const engine::DateTime later = engine::DateTime::FromCivil(2026, 12, 23, 4, 35, 7, 250);
    // The 250 milliseconds must survive too, so a stamp carries fractions of a second.
    EXPECT_EQ(Utils::ConvertFromUnixTime(Utils::ConvertToUnixTime(later)), later);
    // A damaged stamp stays a usable date instead of overflowing.
    EXPECT_EQ(Utils::ConvertFromUnixTime(std::nan("")), origin);
    EXPECT_GT(Utils::ConvertFromUnixTime(1e300).Year(), 9000);
}

TEST(UtilsTest, XorWithNineCharacterKeyRoundTrips) {
    const std::string key = "Vélmora#9";
    // The é takes two bytes in UTF-8 but is one UTF-16 unit, so this key has 9 units and 10 bytes.
    // Scrambling keeps the number of units, not of bytes.
    ASSERT_EQ(engine::Wtf8ToUtf16(key).size(), 9u);
    for (const std::string& text :
         {std::string(R"({"coin":120,"heart":5,"name":"Ana"})"),
          std::string("Hôtel Velmora ☕ 日本語 😀 — ünïcödé"), std::string("short")}) {
        const std::string scrambled = Utils::XOROperator(text, key);
        EXPECT_NE(scrambled, text);
        EXPECT_EQ(engine::Wtf8ToUtf16(scrambled).size(), engine::Wtf8ToUtf16(text).size());
        EXPECT_EQ(Utils::XOROperator(scrambled, key), text);
    }
    EXPECT_EQ(Utils::XOROperator("", key), "");
}

TEST(UtilsTest, XorResultsThatAreSurrogatesStillRoundTrip) {
    // U+0800 ^ U+D000 is the lone high surrogate D800; U+0C00 ^ U+D000 is the low surrogate DC00.
    const std::string key = "\uD000";
    // The second unit, 'x' (0078), becomes D078, which is no low surrogate, so D800 stays
    // unpaired. Only the first three bytes are compared below for that reason.
    const std::string lone = "\u0800x";
    const std::string scrambledLone = Utils::XOROperator(lone, key);
    EXPECT_EQ(scrambledLone.substr(0, 3), "\xED\xA0\x80");  // D800 written on its own
    EXPECT_EQ(Utils::XOROperator(scrambledLone, key), lone);

    const std::string pair = "\u0800\u0C00";
    const std::string scrambledPair = Utils::XOROperator(pair, key);
    EXPECT_EQ(scrambledPair, "\U00010000");  // D800 DC00 is one code point
    EXPECT_EQ(Utils::XOROperator(scrambledPair, key), pair);
}

TEST(UtilsTest, XorRefusesEmptyKeyAndBrokenText) {
    try {
        Utils::XOROperator("save", "");
        FAIL() << "an empty key was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("key must not be empty"), std::string::npos);
    }
    EXPECT_THROW(Utils::XOROperator("ab\xC3", "k"), std::invalid_argument);    // truncated
    EXPECT_THROW(Utils::XOROperator("\xC0\xAF", "k"), std::invalid_argument);  // overlong
    // These bytes would decode to U+110000, one past the last code point.
    EXPECT_THROW(Utils::XOROperator("\xF4\x90\x80\x80", "k"),
                 std::invalid_argument);  // above U+10FFFF
}

TEST(UtilsTest, NonceUsesOnlyItsCharacterSet) {
    const std::string charset = Utils::kNonceCharset;
    ASSERT_EQ(charset.size(), 64u);
    EXPECT_EQ(charset.find('W'), std::string::npos);
    for (int round = 0; round < 20; ++round) {
        const std::string nonce = Utils::GenerateRandomString(32);
        ASSERT_EQ(nonce.size(), 32u);
        EXPECT_EQ(nonce.find_first_not_of(charset), std::string::npos) << nonce;
        EXPECT_EQ(nonce.find('W'), std::string::npos) << nonce;
    }
    // With 64 possible characters in 32 places, two equal results by chance are practically
    // impossible.
    EXPECT_NE(Utils::GenerateRandomString(32), Utils::GenerateRandomString(32));
}

TEST(UtilsTest, NonceMapsBytesBelow64AndSkipsTheRest) {
    // Bytes come one at a time; in each round of 16 only the first three are usable.
    int draws = 0;
    // Unusable draws run from 64 + 3 * 12 = 100 to 64 + 15 * 12 = 244, so they fit in a byte and
    // lie above the last valid index, 63.
    auto source = [&draws]() -> std::uint8_t {
        const int inRound = draws++ % 16;
        const std::uint8_t usable[3] = {0, 32, 63};
        return inRound < 3 ? usable[inRound] : static_cast<std::uint8_t>(64 + inRound * 12);
    };
    // Bytes 0, 32 and 63 index '0', 'X' and '_' in the character set. Two rounds yield six
    // characters and the seventh comes from a third round, hence 3 * 16 = 48 draws.
    EXPECT_EQ(Utils::GenerateRandomString(7, source), "0X_0X_0");
    // The third round is drawn whole although only its first byte is needed.
    EXPECT_EQ(draws, 48);
}

TEST(UtilsTest, NonPositiveNonceLengthIsRefused) {
    for (int length : {0, -1}) {
        try {
            Utils::GenerateRandomString(length);
            FAIL() << "length " << length << " was accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "Expected nonce to have positive length");
        }
    }
}

// Both digests are the well-known SHA-256 values for these inputs. An empty nonce is hashed like
// any other, not refused.
TEST(UtilsTest, NonceDigestIsLowercaseSha256) {
    EXPECT_EQ(Utils::GenerateSHA256NonceFromRawNonce("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Utils::GenerateSHA256NonceFromRawNonce(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

class CountAdsFullTest : public EngineTest {};

TEST_F(CountAdsFullTest, ReadsAndWritesThePersistentCounter) {
    EXPECT_EQ(CountAdsFull::Get(eng().settings()), 0);
    CountAdsFull::Set(eng().settings(), CountAdsFull::Get(eng().settings()) + 3);
    EXPECT_EQ(CountAdsFull::Get(eng().settings()), 3);
    // Reading the setting by its literal key pins the stored name; under another name a saved
    // count would no longer be found.
    EXPECT_EQ(eng().settings().GetInt("count_ads_full"), 3);
}

}  // namespace
}  // namespace velmora::testing
