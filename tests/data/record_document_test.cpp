/*
 * Tests the JSON tree that player records are read from: nodes are found by key or walked as
 * siblings in document order, and a node that does not exist converts to false. The tests cover
 * the kinds of values, a key given twice and a text that fails to parse.
 */
#include "data/record_document.hpp"

#include <gtest/gtest.h>

#include <string>

#include "data/game_data.hpp"

namespace velmora::testing {
namespace {

using record_json::Document;
using record_json::Node;

TEST(RecordDocumentTest, MembersAndElementsReadInDocumentOrderWithTheirKinds) {
    Document document;
    engine::json::ReadError error;
    ASSERT_TRUE(
        document.Parse(R"({"a":[3,-4,0.5,"s",null,{}],"b":true,"c":18446744073709551615})", error))
        << error.message;
    const Node root = document.root();
    ASSERT_TRUE(root.is_object());
    EXPECT_EQ(root.size(), 3u);
    const Node list = root.Find("a");
    ASSERT_TRUE(list.is_array());
    std::string kinds;
    // next() after the last element gives an empty node, which ends the loop. 3 and -4 count as
    // integers, 0.5 does not.
    for (Node element = list.first(); element; element = element.next()) {
        kinds += std::string(element.type_name()) + (element.is_number_integer() ? "(int) " : " ");
    }
    EXPECT_EQ(kinds, "number(int) number(int) number string null object ");
    EXPECT_EQ(list.first().unsignedInteger(), 3u);
    EXPECT_EQ(list.first().next().integer(), -4);
    EXPECT_EQ(list.first().next().next().number(), 0.5);
    EXPECT_TRUE(root.Find("b").boolean());
    // 2^64 - 1 fits no signed 64-bit integer, so it has to be kept as unsigned.
    EXPECT_TRUE(root.Find("c").is_number_unsigned());
    EXPECT_EQ(root.Find("c").unsignedInteger(), 18446744073709551615u);
    EXPECT_FALSE(root.Find("missing"));
    EXPECT_FALSE(list.Find("a"));  // not an object
}

TEST(RecordDocumentTest, ARepeatedKeyReadsAsItsLastValueAsItAlwaysHas) {
    FieldRepairs repairs;
    // The last "coin" is a string, so the field falls back to 0 and not to the earlier 5.
    const GameData record = GameData::FromJson(R"({"coin":5,"gem":2,"coin":"x","gem":7})", repairs);
    EXPECT_EQ(record.coin, 0);
    EXPECT_EQ(record.gem, 7);
    ASSERT_EQ(repairs.lines().size(), 1u);
    EXPECT_EQ(repairs.lines()[0], "/coin: expected an integer, found string: kept the default");
}

TEST(RecordDocumentTest, ARefusedDocumentLeavesNothingToRead) {
    Document document;
    engine::json::ReadError error;
    ASSERT_TRUE(document.Parse(R"({"coin":1})", error));
    // The same Document held a good tree from the first Parse; the failed one must drop it too.
    EXPECT_FALSE(document.Parse(R"({"coin":1,)", error));
    EXPECT_NE(error.message.find("parse error"), std::string::npos) << error.message;
    EXPECT_FALSE(document.root());
}

}  // namespace
}  // namespace velmora::testing
