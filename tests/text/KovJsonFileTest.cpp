/*
 * Checks how a text table is read and looked up: a JSON array whose row 0 names the language
 * columns and whose other rows hold an id and its texts. Tables made with FromText are parsed in
 * memory and ready at once, while the KovJsonLoadTest cases go through the asset loader and are
 * ready after a later poll. KovJsonString builds on such a table and keeps the texts of one
 * language. Damage reads as missing data throughout: no value where there is no table, empty
 * strings where a cell is unusable.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "TextTestSupport.h"
#include "platform/core/Log.h"
#include "text/KovJsonFile.h"
#include "text/KovJsonString.h"

using tundra::KovJsonFile;
using tundra::KovJsonString;
using Strings = std::vector<std::string>;

namespace {

// Given the "TEXT: " tag, this yields the number of reported lines.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The key "NL " ends in a space on purpose, to show that keys are not trimmed. In the raw string
// \n is a JSON escape, which parsing turns into a real line break; that is why the expected values
// use an ordinary \n.
const char* const kTable = R"([
    ["ID", "JA", "EN", "NL "],
    ["ST_YES", "はい", "Yes", "Ja"],
    ["ST_NO", "いいえ", "No", "Nee"],
    ["ST_YES", "二番目", "second", "tweede"],
    ["ST_MULTI", "一行目\n二行目", "line one\nline two", "regel een\nregel twee"]
])";

TEST(KovJsonFileTest, ColumnsAndLookups) {
    auto file = KovJsonFile::FromText("table", kTable);
    ASSERT_TRUE(file->IsReadEnd());
    EXPECT_EQ(file->GetKeyArray(), (Strings{"JA", "EN", "NL "}));
    // Both ST_YES rows stay in the list, so index i means the same row here and in GetDataArray;
    // picking the first of them is left to GetDataOne.
    EXPECT_EQ(file->GetIdArray(), (Strings{"ST_YES", "ST_NO", "ST_YES", "ST_MULTI"}));
    EXPECT_EQ(file->GetDataArray("EN"), (Strings{"Yes", "No", "second", "line one\nline two"}));
    EXPECT_EQ(file->GetDataOne("JA", "ST_YES"), "はい");  // the first of two rows
    EXPECT_EQ(file->GetDataOne("NL ", "ST_NO"), "Nee");
    EXPECT_EQ(file->GetDataOne("JA", "ST_MULTI"), "一行目\n二行目");

    // Keys and ids match exactly.
    EXPECT_EQ(file->GetDataArray("NL"), std::nullopt);
    EXPECT_EQ(file->GetDataArray("en"), std::nullopt);
    EXPECT_EQ(file->GetDataArray("ID"), std::nullopt);  // cell 0 of the header is no key
    // GetDataArray tells an unknown key apart with nullopt, but GetDataOne answers with an empty
    // string, the same as for a blank cell.
    EXPECT_EQ(file->GetDataOne("NL", "ST_NO"), "");
    EXPECT_EQ(file->GetDataOne("EN", "st_no"), "");
    EXPECT_EQ(file->GetDataOne("EN", "ST_MISSING"), "");
}

// Whatever the file holds, every column has one cell per row and nothing is read
// outside the table; a damaged file is reported in one line.
struct DamageCase {
    const char* what;
    const char* text;
    // No value means the file gave no table; an empty list means there was a table with nothing in
    // it. "[]" gives the second, an object as root the first.
    std::optional<Strings> keys;
    std::optional<Strings> ids;
    // Also without a value when there is a table but it has no EN column.
    std::optional<Strings> english;
    bool reported;
    // Lets a failure show the case by its description instead of the raw bytes of the struct.
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.what; }
};

class KovJsonFileDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(KovJsonFileDamageTest, ReadsAsMissingData) {
    const DamageCase& c = GetParam();
    // Each file is reported once per run, so every run of the case names its file anew.
    static int serial = 0;
    platform::Log::StartCapture();
    auto file = KovJsonFile::FromText(std::string("damage ") + std::to_string(serial++) + ": " + c.what, c.text);
    const std::string log = platform::Log::StopCapture();
    EXPECT_TRUE(file->IsReadEnd());
    EXPECT_EQ(file->GetKeyArray(), c.keys);
    EXPECT_EQ(file->GetIdArray(), c.ids);
    EXPECT_EQ(file->GetDataArray("EN"), c.english);
    // However many cells are wrong, the file adds one line to the log.
    EXPECT_EQ(Count(log, "TEXT: "), c.reported ? 1u : 0u) << log;
    // The list builders always get a column that lines up with the ids.
    EXPECT_EQ(file->GetLanguageColumn("JA").size(), c.ids ? c.ids->size() : 0u);
    // The results are dropped: the point is that lookups run over every id, including the empty
    // ones of damaged rows, without reading outside the table.
    for (const std::string& id : c.ids.value_or(Strings{})) (void)file->GetDataOne("EN", id);
}

// A bad row keeps its place instead of being dropped. In "short rows" the rows A, B and [] give
// the ids A, B and "" with three empty English cells. Element 0 is taken as the header whatever it
// is: with "JA" there, no keys remain, but the next row still gives the id A. A header key that is
// not a string becomes "" so that EN stays at its own position.
INSTANTIATE_TEST_SUITE_P(
    Tables, KovJsonFileDamageTest,
    ::testing::Values(
        DamageCase{"well formed", R"([["", "JA", "EN"], ["A", "a", "A"]])", Strings{"JA", "EN"}, Strings{"A"},
                   Strings{"A"}, false},
        DamageCase{"header only", R"([["", "JA", "EN"]])", Strings{"JA", "EN"}, Strings{}, Strings{}, false},
        DamageCase{"short rows", R"([["", "JA", "EN"], ["A", "a"], ["B"], []])", Strings{"JA", "EN"},
                   Strings{"A", "B", ""}, Strings{"", "", ""}, true},
        DamageCase{"long row", R"([["", "JA", "EN"], ["A", "a", "A", "extra"]])", Strings{"JA", "EN"},
                   Strings{"A"}, Strings{"A"}, true},
        DamageCase{"cells that are not strings", R"([["", "JA", "EN"], ["A", 5, null], [7, "b", {"x": 1}]])",
                   Strings{"JA", "EN"}, Strings{"A", ""}, Strings{"", ""}, true},
        DamageCase{"rows that are not arrays", R"([["", "JA", "EN"], "A", 3, {"B": "b"}, ["C", "c", "C"]])",
                   Strings{"JA", "EN"}, Strings{"", "", "", "C"}, Strings{"", "", "", "C"}, true},
        DamageCase{"header key not a string", R"([["", 1, "EN"], ["A", "a", "A"]])", Strings{"", "EN"},
                   Strings{"A"}, Strings{"A"}, true},
        DamageCase{"no rows at all", "[]", Strings{}, Strings{}, std::nullopt, true},
        DamageCase{"header not an array", R"(["JA", ["A", "a", "A"]])", Strings{}, Strings{"A"}, std::nullopt,
                   true},
        DamageCase{"root is an object", R"({"ST_YES": "Yes"})", std::nullopt, std::nullopt, std::nullopt, true},
        DamageCase{"root is a string", R"("JA")", std::nullopt, std::nullopt, std::nullopt, true},
        DamageCase{"not JSON", R"([["", "JA"], ["A", "a")", std::nullopt, std::nullopt, std::nullopt, true},
        DamageCase{"empty file", "", std::nullopt, std::nullopt, std::nullopt, true}),
    [](const auto& info) {
        // Test names may hold just letters, digits and underscores, so "short rows" becomes
        // short_rows. Descriptions must still differ after this change.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(KovJsonFileTest, ManyProblemsMakeOneLine) {
    std::string text = R"([["", "JA", "EN"])";
    for (int i = 0; i < 50; ++i) text += R"(, ["X"])";
    text += "]";
    // Counts up for the same reason as in the damage test: with a repeated run in one process, a
    // reused name would not be reported again.
    static int serial = 0;
    platform::Log::StartCapture();
    auto file = KovJsonFile::FromText("fifty short rows " + std::to_string(serial++), text);
    const std::string log = platform::Log::StopCapture();
    EXPECT_EQ(Count(log, "TEXT: "), 1u) << log;
    // The first problem is spelled out and the rest are counted: 50 - 1 = 49. A short row
    // therefore counts once, though it lacks both JA and EN.
    EXPECT_NE(log.find("49 more"), std::string::npos) << log;
    EXPECT_EQ(file->GetDataArray("JA")->size(), 50u);
}

// The column of the language in force is missing: its texts come from English, and
// from nowhere when English is missing too.
TEST(KovJsonFileTest, MissingLanguageColumn) {
    auto file = KovJsonFile::FromText("no french", R"([["", "JA", "EN"], ["A", "a", "A"], ["B", "b", "B"]])");
    EXPECT_EQ(file->GetLanguageColumn("FR"), (Strings{"A", "B"}));
    auto bare = KovJsonFile::FromText("japanese only", R"([["", "JA"], ["A", "a"], ["B", "b"]])");
    // One blank per row, not an empty list, so the column still lines up with the ids. Japanese is
    // not used in place of the missing English.
    EXPECT_EQ(bare->GetLanguageColumn("FR"), (Strings{"", ""}));
}

class KovJsonLoadTest : public ::testing::Test {
protected:
    void SetUp() override { text_testing::UseSystemLanguage({"en-US"}); }
    // The language is shared by the whole process, and one test below changes it.
    void TearDown() override { text_testing::ForgetLanguage(); }
};

TEST_F(KovJsonLoadTest, ReadOnALaterFrame) {
    text_testing::TempAssets assets({{"text1", kTable}});
    KovJsonFile file("text1");
    EXPECT_FALSE(file.IsReadEnd());
    // Before the hand-over the answers are the same as for a missing table, so a caller has to ask
    // IsReadEnd to tell the two apart.
    EXPECT_EQ(file.GetIdArray(), std::nullopt);
    EXPECT_EQ(file.GetDataOne("EN", "ST_YES"), "");
    platform::AssetLoader::Instance().WaitForReads();
    EXPECT_FALSE(file.IsReadEnd());  // read, but not yet handed over
    platform::AssetLoader::Instance().Poll();
    EXPECT_TRUE(file.IsReadEnd());
    EXPECT_EQ(file.GetDataOne("EN", "ST_NO"), "No");
}

TEST_F(KovJsonLoadTest, MissingAssetIsReadWithNoTable) {
    text_testing::TempAssets assets({});
    KovJsonFile file("nowhere");
    EXPECT_FALSE(file.IsReadEnd());
    text_testing::NextFrame();
    // IsReadEnd says that reading is over, not that it worked; the missing key array shows that
    // there is no table.
    EXPECT_TRUE(file.IsReadEnd());
    EXPECT_EQ(file.GetKeyArray(), std::nullopt);
    EXPECT_EQ(file.GetDataOne("EN", "ST_YES"), "");
}

TEST_F(KovJsonLoadTest, StringListInTheLanguageOfTheBuild) {
    text_testing::TempAssets assets({{"text1", kTable}});
    KovJsonString texts("text1");
    EXPECT_FALSE(texts.IsInit());
    EXPECT_EQ(texts.GetStringData("ST_YES"), "");
    text_testing::NextFrame();
    ASSERT_TRUE(texts.IsInit());
    EXPECT_TRUE(texts.IsInit());
    EXPECT_EQ(texts.GetStringData("ST_YES"), "Yes");  // the first of two rows
    EXPECT_EQ(texts.GetStringData("ST_MULTI"), "line one\nline two");
    EXPECT_EQ(texts.GetStringData("ST_MISSING"), "");

    // A story keeps the language it was built in.
    tundra::KovLanguage::ChangeLang(tundra::KOV_LANGUAGE_JA);
    EXPECT_EQ(texts.GetStringData("ST_NO"), "No");
    // Same asset, but built after the change: the column is chosen for each list when it is built,
    // so the two lists now differ in language.
    KovJsonString japanese("text1");
    text_testing::NextFrame();
    ASSERT_TRUE(japanese.IsInit());
    EXPECT_EQ(japanese.GetStringData("ST_NO"), "いいえ");
}

TEST_F(KovJsonLoadTest, FilterLeavesRowsOut) {
    text_testing::TempAssets assets({{"text1", kTable}});
    // Declared before texts because the filter holds a reference to it.
    std::vector<int> seen;
    KovJsonString texts("text1", [&seen](const Strings& ids, const Strings& data, int i) {
        seen.push_back(i);
        EXPECT_EQ(ids.size(), data.size());
        // True leaves the row out. Row 0 alone matches: row 2 has the same id, but its English
        // text is "second".
        return ids[size_t(i)] == "ST_YES" && data[size_t(i)] == "Yes";
    });
    text_testing::NextFrame();
    ASSERT_TRUE(texts.IsInit());
    // The filter sees the rows in table order, once each, including those it leaves out.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(texts.GetStringData("ST_YES"), "second");  // the first row was left out
    EXPECT_EQ(texts.GetStringData("ST_NO"), "No");
}

TEST_F(KovJsonLoadTest, BrokenStoryTableBuildsAnEmptyList) {
    // One table parses but lacks its text cells, the other is not JSON at all.
    text_testing::TempAssets assets({{"text1", R"([["", "JA", "EN"], ["ST_A"]])"}, {"text2", "{"}});
    KovJsonString shortRow("text1");
    KovJsonString notJson("text2");
    text_testing::NextFrame();
    // A damaged table must still become ready, or code that waits for IsInit would never get past
    // it.
    ASSERT_TRUE(shortRow.IsInit());
    ASSERT_TRUE(notJson.IsInit());
    EXPECT_EQ(shortRow.GetStringData("ST_A"), "");
    EXPECT_EQ(notJson.GetStringData("ST_A"), "");
}

}  // namespace
