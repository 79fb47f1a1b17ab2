/*
 * Checks how two parallel columns, ids and texts, become the name and text tables of a script. Row
 * i pairs ids[i] with texts[i]; the prefix of the id picks the table and its last four characters
 * give the number. Rows keep their order and duplicates stay, so Find returns the first match, or
 * an empty text when there is none.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "script/KovScriptStrings.h"

namespace tundra {
namespace {

TEST(ScriptStrings, SortsNamesAndTextsByTheirLastFourDigits) {
    // ST_TEXT0007 and ST_TEXT_0007 both end in 0007, so they share number 7 in spite of the
    // underscore. ST_MENU0001 has a valid number but goes into neither table.
    const std::vector<std::string> ids = {"ST_NAME0001", "ST_TEXT0007", "ST_TEXT_0007",
                                          "ST_MENU0001", "ST_TEXT0012", "ST_NAME0001"};
    const std::vector<std::string> texts = {"Mio", "first seven", "second seven",
                                            "menu",   "twelve",      "Mio again"};
    const KovScriptStringTables t = KovScriptStrings::Build(ids, texts, "text_sorts");
    EXPECT_EQ(t.names, (std::vector<StringIdData>{{1, "Mio"}, {1, "Mio again"}}));
    EXPECT_EQ(t.texts,
              (std::vector<StringIdData>{{7, "first seven"}, {7, "second seven"}, {12, "twelve"}}));
    EXPECT_EQ(KovScriptStrings::Find(t.texts, 7), "first seven");
    EXPECT_EQ(KovScriptStrings::Find(t.names, 1), "Mio");
    EXPECT_EQ(KovScriptStrings::Find(t.texts, 99), "");
    EXPECT_EQ(KovScriptStrings::Find(t.texts, 0), "");
}

TEST(ScriptStrings, SkipsIdsWithoutAFourDigitNumberAndLogsEachOnce) {
    // The last four characters here are abcd, NAME, 12a4 and 0003; only the last set is a number,
    // and the rows that are dropped do not shift the pairing of ids and texts.
    const std::vector<std::string> ids = {"ST_TEXTabcd", "ST_NAME", "ST_TEXT12a4", "ST_TEXT0003"};
    const std::vector<std::string> texts = {"a", "b", "c", "three"};
    platform::Log::StartCapture();
    const KovScriptStringTables t = KovScriptStrings::Build(ids, texts, "text_skips");
    KovScriptStrings::Build(ids, texts, "text_skips");
    const std::string log = platform::Log::StopCapture();

    EXPECT_TRUE(t.names.empty());
    EXPECT_EQ(t.texts, (std::vector<StringIdData>{{3, "three"}}));
    for (const char* bad : {"\"ST_TEXTabcd\"", "\"ST_NAME\"", "\"ST_TEXT12a4\""}) {
        const std::string line = std::string("text_skips: id ") + bad;
        ASSERT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line), log.rfind(line)) << log;
    }
}

TEST(ScriptStrings, ARowWithoutATextCellGetsTheEmptyText) {
    const std::vector<std::string> ids = {"ST_TEXT0001", "ST_TEXT0002"};
    // One text for two ids: the second row must be kept with an empty text, without reading past
    // the shorter column.
    const std::vector<std::string> texts = {"one"};
    const KovScriptStringTables t = KovScriptStrings::Build(ids, texts, "text_short_column");
    EXPECT_EQ(t.texts, (std::vector<StringIdData>{{1, "one"}, {2, ""}}));
}

TEST(ScriptStrings, IdNumberReadsExactlyFourDecimalDigits) {
    // Signs and blanks are listed because common integer parsers accept them: -001 would pass as
    // -1 and a blank followed by 001 as 1. 007 is one character too short.
    const struct {
        const char* id;
        std::optional<int32_t> number;
    } cases[] = {
        {"ST_TEXT0123", 123}, {"ST_NAME9999", 9999}, {"0007", 7},          {"007", std::nullopt},
        {"ST_TEXT-001", std::nullopt}, {"ST_TEXT+001", std::nullopt}, {"ST_TEXT 001", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(KovScriptStrings::IdNumber(c.id), c.number) << c.id;
}

}  // namespace
}  // namespace tundra
