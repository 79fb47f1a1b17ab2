/*
 * Checks the string table behind GlobalData from load to lookup: when it becomes ready, which
 * language column is read, and what missing ids and damaged tables give. GlobalData is static
 * state shared by all the tests, so the fixture sets the system language before a test and loads
 * from an empty set of assets after it. A test first puts its table in a TempAssets, then calls
 * Load, which walks through the read and the hand-over one step at a time.
 */
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "foundation/GlobalData.h"
#include "platform/core/Log.h"

using tundra::GlobalData;

namespace {

// ST_YES appears twice to show which row wins. The help ids cover the shapes a number can take:
// ST_HELP0045 counts as 4, because the three digits after the prefix are 004, while ST_HELP7 and
// ST_HELPabc have no three digits there.
const char* const kMain = R"([
    ["ID", "JA", "EN"],
    ["ST_YES", "はい", "Yes"],
    ["ST_NO", "いいえ", "No"],
    ["ST_YES", "二番目", "second"],
    ["ST_HELP003", "ヘルプ3", "help 3"],
    ["ST_HELP012", "ヘルプ12", "help 12"],
    ["ST_HELP0045", "ヘルプ4", "help 4"],
    ["ST_HELP7", "短い", "too short"],
    ["ST_HELPabc", "数字なし", "no number"],
    ["ST_TITLE003", "クレジット", "Credits"]
])";

class GlobalDataStringsTest : public ::testing::Test {
protected:
    void SetUp() override { text_testing::UseSystemLanguage({"en-US"}); }
    void TearDown() override {
        // Leave no table behind for the next test.
        text_testing::TempAssets none({});
        // The same order as in Load, but with no table to find, so the texts of the finished test
        // are replaced by nothing.
        GlobalData::Init();
        text_testing::NextFrame();
        GlobalData::IsLoad();
        text_testing::ForgetLanguage();
    }

    // Init, then frames until the table is built; IsLoad must stay false before.
    void Load() {
        GlobalData::Init();
        EXPECT_FALSE(GlobalData::IsLoad());
        // Asked twice, since asking must not move the load forward by itself.
        EXPECT_FALSE(GlobalData::IsLoad());
        platform::AssetLoader::Instance().WaitForReads();
        EXPECT_FALSE(GlobalData::IsLoad());  // read, but only handed over in the next poll
        platform::AssetLoader::Instance().Poll();
        // A failed ASSERT leaves just this helper; the calling test still runs on.
        ASSERT_TRUE(GlobalData::IsLoad());
        EXPECT_TRUE(GlobalData::IsLoad());
    }
};

TEST_F(GlobalDataStringsTest, LooksUpTheLanguageInForce) {
    text_testing::TempAssets assets({{"string", kMain}});
    Load();
    EXPECT_EQ(GlobalData::GetStringData("ST_YES"), "Yes");  // the first of two rows
    EXPECT_EQ(GlobalData::GetStringData("ST_TITLE003"), "Credits");
    EXPECT_EQ(GlobalData::GetStringData("ST_MISSING"), "");
    EXPECT_EQ(GlobalData::GetStringData(""), "");

    // No new Init and no frame in between: both the ordinary and the help texts must switch at
    // once.
    GlobalData::ChangeLanguage(tundra::KOV_LANGUAGE_JA);
    EXPECT_EQ(GlobalData::GetStringData("ST_YES"), "はい");
    EXPECT_EQ(GlobalData::GetHelpStringData(12), "ヘルプ12");
    EXPECT_TRUE(GlobalData::IsLangChange());
    EXPECT_EQ(GlobalData::GetLangChange(), tundra::KOV_LANGUAGE_JA);
    // The bytes equal those of a fresh SaveData with langChange set, so the change reached the
    // save and touched no other field in it.
    EXPECT_EQ(GlobalData::GetSaveBin(), [] {
        tundra::SaveData d;
        d.langChange = tundra::KOV_LANGUAGE_JA;
        return tundra::SaveData::SaveDataToByte(d);
    }());

    // Dropping the choice goes back to the system language, en-US from SetUp.
    GlobalData::ChangeLanguage(tundra::KOV_LANGUAGE_NON);
    EXPECT_EQ(GlobalData::GetStringData("ST_NO"), "No");
    EXPECT_EQ(GlobalData::GetHelpStringData(12), "help 12");
    EXPECT_FALSE(GlobalData::IsLangChange());
}

TEST_F(GlobalDataStringsTest, AMissingIdIsLoggedOnceAndKnownOnesNever) {
    text_testing::TempAssets assets({{"string", kMain}});
    Load();
    // Capture starts after Load, so messages from loading are not counted.
    platform::Log::StartCapture();
    // Two missing ids take turns, so remembering just the last reported one would not do: each
    // would then be logged three times instead of once.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(GlobalData::GetStringData("ST_NOT_IN_TABLE"), "");
        EXPECT_EQ(GlobalData::GetStringData("ST_ALSO_NOT_IN_TABLE"), "");
        EXPECT_EQ(GlobalData::GetStringData("ST_YES"), "Yes");
    }
    const std::string log = platform::Log::StopCapture();
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("\"ST_NOT_IN_TABLE\""), 1u) << log;
    EXPECT_EQ(count("\"ST_ALSO_NOT_IN_TABLE\""), 1u) << log;
    EXPECT_EQ(count("ST_YES"), 0u) << log;
    EXPECT_NE(log.find("TEXT"), std::string::npos) << log;
}

TEST_F(GlobalDataStringsTest, FirstBuildUsesTheDeviceLanguage) {
    // Replaces the en-US of SetUp, and has to come before Load because the language is settled
    // when the table is built.
    text_testing::UseSystemLanguage({"ja-JP"});
    text_testing::TempAssets assets({{"string", kMain}});
    Load();
    EXPECT_EQ(GlobalData::GetStringData("ST_NO"), "いいえ");
}

// Ids without a three-digit number after the prefix are left out of both lists.
TEST_F(GlobalDataStringsTest, HelpTextsHaveTheirOwnList) {
    text_testing::TempAssets assets({{"string", kMain}});
    Load();
    const struct {
        int id;
        const char* text;
    } help[] = {{3, "help 3"}, {12, "help 12"}, {4, "help 4"}, {7, ""}, {0, ""}, {-1, ""}};
    // Id 7 has a row, but one without three digits; 0 and -1 have none. All three read as empty.
    for (const auto& h : help) EXPECT_EQ(GlobalData::GetHelpStringData(h.id), h.text) << h.id;
    // Well-formed help ids are not found here either: they are looked up by number through
    // GetHelpStringData.
    for (const char* id : {"ST_HELP003", "ST_HELP012", "ST_HELP7", "ST_HELPabc"})
        EXPECT_EQ(GlobalData::GetStringData(id), "") << id;
}

TEST_F(GlobalDataStringsTest, LanguageChosenBeforeTheBuild) {
    text_testing::TempAssets assets({{"string", kMain}});
    GlobalData::Init();
    // The choice falls between Init and the build. It must neither be lost nor finish the load
    // early.
    GlobalData::ChangeLanguage(tundra::KOV_LANGUAGE_JA);
    EXPECT_FALSE(GlobalData::IsLoad());
    text_testing::NextFrame();
    ASSERT_TRUE(GlobalData::IsLoad());
    EXPECT_EQ(GlobalData::GetStringData("ST_YES"), "はい");
}

// A table that is missing, broken or empty still loads, with no texts, and stays
// loaded for every later caller.
TEST_F(GlobalDataStringsTest, UnusableTablesLoadEmpty) {
    // In "short rows" ST_NO has a Japanese cell but no English one, and the last case has no
    // English column to fall back on, so English lookups are empty throughout.
    const struct {
        const char* what;
        const char* text;  // none: no file
    } cases[] = {
        {"missing", nullptr},
        {"not JSON", "[[\"ID\", \"EN\"], "},
        {"not an array", R"({"ST_YES": "Yes"})"},
        {"no rows", "[]"},
        {"header only", R"([["ID", "JA", "EN"]])"},
        {"short rows", R"([["ID", "JA", "EN"], ["ST_YES"], ["ST_NO", "いいえ"]])"},
        {"no column for the language", R"([["ID", "JA"], ["ST_YES", "はい"]])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        text_testing::TempAssets assets("string", c.text);
        Load();
        EXPECT_EQ(GlobalData::GetStringData("ST_YES"), "");
        EXPECT_EQ(GlobalData::GetStringData("ST_NO"), "");
        // Just the loaded state is checked in Japanese, because two of the cases do hold a
        // Japanese text.
        GlobalData::ChangeLanguage(tundra::KOV_LANGUAGE_JA);
        EXPECT_TRUE(GlobalData::IsLoad());
        // Without this the next round would still read Japanese, and the last case would give "はい"
        // where an empty text is expected.
        GlobalData::ChangeLanguage(tundra::KOV_LANGUAGE_NON);
    }
}

TEST_F(GlobalDataStringsTest, MissingColumnReadsEnglish) {
    text_testing::UseSystemLanguage({"fr-FR"});
    text_testing::TempAssets assets({{"string", kMain}});
    Load();
    // French has no column in kMain; the fallback is EN, not JA, although JA comes first.
    EXPECT_EQ(GlobalData::GetStringData("ST_YES"), "Yes");
}

TEST_F(GlobalDataStringsTest, InitAgainLoadsAnew) {
    {
        text_testing::TempAssets assets({{"string", kMain}});
        Load();
        EXPECT_EQ(GlobalData::GetStringData("ST_YES"), "Yes");
    }
    text_testing::TempAssets other({{"string", R"([["ID", "EN"], ["ST_YES", "Yep"]])"}});
    // Load expects IsLoad to be false right after Init, so the ready state of the first table must
    // be gone by then.
    Load();
    EXPECT_EQ(GlobalData::GetStringData("ST_YES"), "Yep");
    // ST_NO was in the first table and is not in this one: a new load replaces the texts and does
    // not merge them.
    EXPECT_EQ(GlobalData::GetStringData("ST_NO"), "");
}

}  // namespace
