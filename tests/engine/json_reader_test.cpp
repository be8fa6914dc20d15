/*
 * Checks the two JSON readers: Parse, which builds a document, and ParseEvents, which reports each
 * value to a handler. Both take limits on size and depth, and a refusal comes with a message and
 * the byte where reading stopped. After a refusal the document is null, whatever it held before.
 * The last test feeds the same texts to both readers, because they must agree on the verdict, the
 * message and the byte.
 */
#include "engine/json/json_reader.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// Gives that many arrays inside one another: Nested(3) is [[[]]]. The array at level n opens at
// offset n - 1, which the expected error positions rely on.
std::string Nested(int levels) {
    return std::string(static_cast<std::size_t>(levels), '[') +
           std::string(static_cast<std::size_t>(levels), ']');
}

TEST(JsonReader, ReadsADocumentKeepingKeyOrder) {
    nlohmann::ordered_json doc;
    std::string error;
    ASSERT_TRUE(engine::json::Parse(R"({"b":1,"a":[true,"x"]})", doc, error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(doc.dump(), R"({"b":1,"a":[true,"x"]})");
}

TEST(JsonReader, NestingUpToTheLimitIsReadAndOneLevelMoreIsRefusedWithItsPlace) {
    const engine::json::ReadLimits limits{.maxBytes = 1024, .maxDepth = 8};
    nlohmann::json doc;
    std::string error;
    ASSERT_TRUE(engine::json::Parse(Nested(8), doc, error, limits)) << error;

    EXPECT_FALSE(engine::json::Parse(R"({"k":)" + Nested(9) + "}", doc, error, limits));
    EXPECT_TRUE(doc.is_null());
    // The ninth container opens at byte 5 + 7 (the object is the first level).
    EXPECT_EQ(error, "nested deeper than 8 levels at byte 12");
}

TEST(JsonReader, AVeryDeepDocumentIsRefusedWithoutBuildingIt) {
    // Starts with content to show that a refused parse clears the old value instead of leaving it
    // for the caller.
    nlohmann::ordered_json doc = {{"kept", false}};
    std::string error;
    EXPECT_FALSE(engine::json::Parse(Nested(200000), doc, error));
    EXPECT_TRUE(doc.is_null());
    // No limits are passed, so the default depth of 256 applies, and level 257 opens at offset
    // 256.
    EXPECT_EQ(error, "nested deeper than 256 levels at byte 256");
}

TEST(JsonReader, BracketsInsideStringsDoNotCountAsNesting) {
    const engine::json::ReadLimits limits{.maxBytes = 1024, .maxDepth = 2};
    nlohmann::json doc;
    std::string error;
    // Real nesting is two levels, exactly the limit. The escaped quote matters: a scan that took
    // it for the end of the string would count the braces behind it.
    ASSERT_TRUE(engine::json::Parse(R"([{"k":"[[[[\"{{{{"}])", doc, error, limits)) << error;
    EXPECT_EQ(doc[0]["k"], "[[[[\"{{{{");
}

TEST(JsonReader, RefusesTextOverTheSizeLimitAndSyntaxErrors) {
    nlohmann::json doc;
    std::string error;
    // Well-formed and one level deep, but 9 bytes against a limit of 8, so size alone refuses it.
    EXPECT_FALSE(engine::json::Parse("[1, 2, 3]", doc, error, {.maxBytes = 8, .maxDepth = 4}));
    EXPECT_NE(error.find("9 bytes"), std::string::npos) << error;

    EXPECT_FALSE(engine::json::Parse(R"({"coin": 1,})", doc, error));
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;
    EXPECT_TRUE(doc.is_null());
}

TEST(JsonReader, TheErrorOfADamagedDocumentStaysShort) {
    nlohmann::json doc;
    std::string error;
    // An unterminated string: the parser's message quotes everything it read of it.
    EXPECT_FALSE(engine::json::Parse("{\"k\": \"" + std::string(100000, 'x'), doc, error));
    EXPECT_LT(error.size(), 400u);
    EXPECT_NE(error.find("parse error"), std::string::npos);
    // This is the tail Excerpt adds to text it cuts, so finding it shows that the message was
    // shortened.
    EXPECT_NE(error.find("bytes in all"), std::string::npos);
}

TEST(JsonReader, ExcerptCutsLongTextOnACharacterBoundary) {
    EXPECT_EQ(engine::json::Excerpt("short"), "short");
    const std::string text = "ab\xC3\xA9" + std::string(1000, 'x');  // "abé" then filler
    // A limit of 3 falls between the two bytes of é, so the cut moves back to 2; a limit of 4
    // keeps the letter whole. The total is 2 + 2 + 1000 bytes.
    EXPECT_EQ(engine::json::Excerpt(text, 3), "ab... (1004 bytes in all)");
    EXPECT_EQ(engine::json::Excerpt(text, 4), "ab\xC3\xA9... (1004 bytes in all)");
}

// Writes each event as a token, so a test can read the order the parser reported.
class EventLog final : public engine::json::Events {
public:
    std::string text;
    void Null() override { text += "null "; }
    void Boolean(bool value) override { text += value ? "true " : "false "; }
    // The prefixes i, u and f show which handler was called; without them 1 would look the same
    // from Integer and Unsigned.
    void Integer(std::int64_t value) override { text += "i" + std::to_string(value) + " "; }
    void Unsigned(std::uint64_t value) override { text += "u" + std::to_string(value) + " "; }
    void Float(double value) override { text += "f" + std::to_string(value) + " "; }
    void String(std::string& value) override { text += "'" + value + "' "; }
    void StartObject() override { text += "{ "; }
    void Key(std::string& key) override { text += key + ": "; }
    void EndObject() override { text += "} "; }
    void StartArray() override { text += "[ "; }
    void EndArray() override { text += "] "; }
};

TEST(JsonReader, EventsArriveInDocumentOrderWithEachNumberKind) {
    EventLog log;
    engine::json::ReadError error;
    ASSERT_TRUE(engine::json::ParseEvents(R"({"a":[1,-2,2.5,18446744073709551616],)"
                                          R"("b":"x\u0041","c":{"d":null,"e":false}})",
                                          log, error))
        << error.message;
    EXPECT_EQ(log.text,
              "{ a: [ u1 i-2 f2.500000 f18446744073709551616.000000 ] b: 'xA' c: { d: null "
              "e: false } } ");
}

TEST(JsonReader, EventsRefuseExactlyWhatTheBuildingParserRefuses) {
    // Small enough for short texts to cross: 70 spaces pass 64 bytes, and the object around three
    // arrays opens a fourth level. The brackets inside a string do not count, so that text stays
    // at three.
    const engine::json::ReadLimits limits{.maxBytes = 64, .maxDepth = 3};
    for (const std::string& text :
         {std::string(R"({"coin": 1,})"), std::string("[1] 2"), std::string(""),
          std::string("[\"\xff\"]"), std::string(R"({"k":[[[1]]]})"), std::string(R"([[["]]]"]]])"),
          std::string(70, ' '), std::string(R"([[[]]])")}) {
        SCOPED_TRACE(text);
        nlohmann::ordered_json doc;
        engine::json::ReadError built;
        const bool builds = engine::json::Parse(text, doc, built, limits);
        EventLog log;
        engine::json::ReadError streamed;
        EXPECT_EQ(engine::json::ParseEvents(text, log, streamed, limits), builds);
        EXPECT_EQ(streamed.message, built.message);
        EXPECT_EQ(streamed.byte, built.byte);
    }
}

}  // namespace
