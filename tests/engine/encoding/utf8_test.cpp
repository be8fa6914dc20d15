/*
 * Checks that ToValidUtf8 puts U+FFFD in place of ill-formed bytes, keeps well-formed text as it
 * is, and agrees with IsValidUtf8.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/encoding/utf8.hpp"

namespace velmora::testing {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

struct Utf8Case {
    const char* what;
    std::string input;
    std::string repaired;
};

TEST(Utf8Test, RepairsEachIllFormedPartWithOneReplacementCharacter) {
    // A cut-off but so far valid start becomes one replacement, as E2 82 does. Bytes that cannot
    // form such a start are replaced singly: ED A0 80 gives three, because A0 may not follow ED.
    const Utf8Case cases[] = {
        {"plain ASCII", "tap Play", "tap Play"},
        {"accents and emoji", "caf\xC3\xA9 \xF0\x9F\x8F\xA8", "caf\xC3\xA9 \xF0\x9F\x8F\xA8"},
        {"lone continuation byte", "a\x80z", "a" + kFffd + "z"},
        {"Latin-1 byte", "caf\xE9!", "caf" + kFffd + "!"},
        {"overlong slash", "\xC0\xAF", kFffd + kFffd},
        {"surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd},
        {"above U+10FFFF", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
        {"truncated at the end", "ok\xE2\x82", "ok" + kFffd},
        {"truncated before ASCII", "\xF0\x9F\x8Fx", kFffd + "x"},
        {"invalid lead bytes", "\xFF\xFE", kFffd + kFffd},
    };
    for (const auto& c : cases) {
        const std::string out = engine::ToValidUtf8(c.input);
        EXPECT_EQ(out, c.repaired) << c.what;
        EXPECT_TRUE(engine::IsValidUtf8(out)) << c.what;
        EXPECT_EQ(engine::IsValidUtf8(c.input), c.input == c.repaired) << c.what;
    }
}

}  // namespace
}  // namespace velmora::testing
