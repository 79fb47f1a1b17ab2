/*
 * Checks three sides of Json: malformed text must give an invalid value and a message, typed
 * getters must hand back the caller's fallback rather than a converted value, and a nested value
 * must stay usable after its document is gone. The malformed texts share one parameterized test,
 * with a BadText supplying the case name and the input.
 */
#include <gtest/gtest.h>

#include "platform/json/Json.h"

using namespace platform;

namespace {

struct BadText {
    const char* name;
    // A std::string rather than a char pointer, so that a text can contain a NUL: NulByte passes
    // an explicit length of 4, and the bytes after "[1" reach the parser too.
    std::string text;
};

class JsonBadInputTest : public ::testing::TestWithParam<BadText> {};

TEST_P(JsonBadInputTest, GivesAnInvalidValueAndAMessage) {
    std::string error;
    const Json v = Json::Parse(GetParam().text, &error);
    EXPECT_FALSE(v.IsValid());
    EXPECT_EQ(v.GetType(), Json::Type::Invalid);
    EXPECT_FALSE(error.empty());
    // Everything asked of an invalid value falls back.
    EXPECT_EQ(v.Size(), 0u);
    EXPECT_FALSE(v.At(0).IsValid());
    EXPECT_FALSE(v.Has("a"));
    EXPECT_EQ(v.GetString("a", "none"), "none");
    EXPECT_EQ(v.GetInt64("a", -1), -1);
    EXPECT_EQ(v.Dump(), "");
}

// DeepUnclosed nests 100000 arrays, so a parser that recursed once per bracket could run out of
// stack instead of reporting an error. The generator at the end names the cases; gtest needs those
// names unique and without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, JsonBadInputTest,
                         ::testing::Values(BadText{"Empty", ""}, BadText{"Whitespace", " \n\t"},
                                           BadText{"OpenObject", "{"}, BadText{"OpenArray", "[1,"},
                                           BadText{"MissingValue", R"({"a":})"},
                                           BadText{"SingleQuotes", "{'a': 1}"},
                                           BadText{"TrailingComma", "[1, 2,]"},
                                           BadText{"TrailingText", "[1] x"},
                                           BadText{"Unterminated", "\"abc"},
                                           BadText{"BadUtf8", "\"\xff\xfe\""},
                                           BadText{"HtmlErrorPage", "<html><body>502</body></html>"},
                                           BadText{"NulByte", std::string("[1\0]", 4)},
                                           BadText{"DeepUnclosed", std::string(100000, '[')}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonTest, TypedGettersTellIntegersFromOtherValues) {
    // "max" is the largest int64 and "over" is exactly one more, which puts the two on either side
    // of the limit.
    const Json v = Json::Parse(R"({"z": "last-first", "ERROR_NO": 300, "neg": -5,
        "max": 9223372036854775807, "over": 9223372036854775808, "float": 1.0,
        "numText": "12", "flag": true, "none": null, "list": ["a", 2, ["b"]]})");
    ASSERT_TRUE(v.IsObject());

    EXPECT_EQ(v.GetInt64("ERROR_NO"), 300);
    EXPECT_EQ(v.GetInt64("neg"), -5);
    EXPECT_EQ(v.GetInt64("max"), INT64_MAX);
    // Neither fits or is an integer: the fallback, never a wrapped or truncated value.
    EXPECT_FALSE(v.Get("over").IsInt64());
    EXPECT_EQ(v.GetInt64("over", 100), 100);
    EXPECT_FALSE(v.Get("float").IsInt64());
    EXPECT_EQ(v.GetInt64("float", 100), 100);
    EXPECT_EQ(v.GetInt64("numText", 100), 100);
    EXPECT_EQ(v.GetString("numText"), "12");
    EXPECT_EQ(v.GetString("ERROR_NO", "x"), "x");
    EXPECT_TRUE(v.Get("flag").AsBool());
    EXPECT_TRUE(v.Get("none").IsNull());
    EXPECT_FALSE(v.Get("missing").IsValid());

    const Json list = v.Get("list");
    ASSERT_TRUE(list.IsArray());
    EXPECT_EQ(list.Size(), 3u);
    EXPECT_EQ(list.At(0).AsString(), "a");
    EXPECT_EQ(list.At(1).AsInt64(), 2);
    EXPECT_EQ(list.At(2).At(0).AsString(), "b");
    EXPECT_FALSE(list.At(3).IsValid());
    // A lookup by key on an array gives the fallback, even though the array holds the string "a"
    // as an element.
    EXPECT_EQ(list.GetString("a", "-"), "-");

    const std::vector<std::string> keys = v.Keys();
    ASSERT_EQ(keys.size(), v.Size());
    EXPECT_EQ(keys.front(), "z");  // document order, not sorted
    EXPECT_EQ(keys.back(), "list");
}

TEST(JsonTest, ValuesOutliveTheDocumentTheyCameFrom) {
    Json row;
    {
        const Json table = Json::Parse(R"([["", "JA", "EN"], ["ST_YES", "はい", "Yes"]])");
        // The table is destroyed at the end of this block, so row has to keep its data alive by
        // itself.
        row = table.At(1);
    }
    EXPECT_EQ(row.At(1).AsString(), "はい");
    EXPECT_EQ(row.Dump(), R"(["ST_YES","はい","Yes"])");
}

}  // namespace
