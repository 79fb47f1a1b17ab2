#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/AssetRoot.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/gfx/GfxComponents.h"
#include "platform/gfx/Renderer.h"
#include "platform/text/Font.h"
#include "platform/text/TextLocale.h"
#include "platform/text/TextFonts.h"
#include "platform/text/Utf8.h"
#include "platform/ui/TextLabel.h"
#include "text/KovText.h"
#include "text/TextComponents.h"

using tundra::KovText;
namespace fs = std::filesystem;

namespace {

// n ideographs, each 20 wide at the window's font size 20.
// The text of each row the breaker made of `line`.
std::vector<std::string> RowTexts(const std::u32string& line, const std::vector<KovText::Row>& rows) {
    std::vector<std::string> texts;
    for (size_t k = 0; k < rows.size(); ++k) {
        const size_t from = size_t(rows[k].start);
        const size_t to = k + 1 < rows.size() ? size_t(rows[k + 1].start) : line.size();
        std::string row;
        for (char32_t cp : line.substr(from, to - from)) platform::AppendUtf8(row, cp);
        texts.push_back(row);
    }
    return texts;
}

std::string Kanji(int n) {
    static const char* const kChars[] = {"雪", "氷", "扉", "鍵", "箱"};
    std::string s;
    for (int i = 0; i < n; ++i) s += kChars[i % 5];
    return s;
}

// The fixture: a window of three rows 400 wide in a font of size 20, each with a ruby
// row of size 10 above it.
class KovTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::AssetRoot::Set(TUNDRA_BUILD_ASSETS);
        // Debian's whole fonts: the game's copies are cut to the game's own texts.
        text_fonts::Use("ja", false, {text_fonts::kMplus, text_fonts::kDevanagari, text_fonts::kThai});
        ASSERT_TRUE(fs::exists(platform::Font::FilePath(false))) << "run scripts/install-deps";
        auto& registry = platform::ComponentRegistry::Instance();
        platform::RegisterGfxComponents(registry);
        tundra::RegisterTextComponents(registry);
        const auto r = platform::SceneLoader::LoadPath(std::string(TUNDRA_TEST_FIXTURES) + "/MessageWindow.json",
                                                       scene.Root());
        ASSERT_TRUE(r.ok) << r.error;
        text = scene.Root()->FindChild("Message")->GetComponent<KovText>();
        ASSERT_NE(text, nullptr);
        text->Start();
    }
    void TearDown() override { platform::TextLocale::Set({}); }

    std::string Row(int i) const { return Label("Rows/Text", i)->GetText(); }
    std::string RubyRow(int i) const { return Label("Rows/Ruby", i)->GetText(); }
    platform::TextLabel* Label(const std::string& prefix, int i) const {
        return scene.Root()->FindChild(prefix + std::to_string(i))->GetComponent<platform::TextLabel>();
    }
    std::vector<std::string> Rows() const { return {Row(0), Row(1), Row(2)}; }
    float Width(const std::string& s) const { return Label("Rows/Text", 0)->LayoutRow(s).width; }
    // Words in front of `word` that leave room for its first two letters but not for all
    // of it, so the row's edge falls inside the word.
    std::string WordsBefore(const std::string& word) const {
        std::string words;
        while (Width(words + word) <= text->Width()) words += "snow ";
        EXPECT_LE(Width(words + word.substr(0, 2)), text->Width()) << "pick a longer word";
        return words;
    }
    // Frames of dt until nothing changes any more (at most a few hundred).
    void TypeAll(float dt = 0.06f) {
        for (int i = 0; i < 400; ++i) text->Update(dt);
    }

    platform::Scene scene{"Story"};
    KovText* text = nullptr;
};

// Row breaking

TEST(KovTextRows, BreakTable) {
    struct Case {
        const char* name;
        std::u32string line;
        std::vector<int> starts;
    };
    const std::u32string a20(20, U'字');
    const Case cases[] = {
        {"25 characters: 20 on the first row", std::u32string(25, U'字'), {0, 20}},
        {"exactly 20 fit", a20, {0}},
        {"45 characters: three rows", std::u32string(45, U'字'), {0, 20, 40}},
        {"ideographic comma 21st stays", a20 + U"、" + U"字字字字", {0, 21}},
        {"ideographic full stop 21st stays", a20 + U"。字字字字", {0, 21}},
        {"fullwidth comma 21st stays", a20 + U"，字字字字", {0, 21}},
        {"comma 21st stays", a20 + U",字字字字", {0, 21}},
        {"other closing punctuation takes the character before it along", a20 + U"！字字字字", {0, 19}},
        {"a comma that fits changes nothing", std::u32string(19, U'字') + U"、字字字字字", {0, 20}},
        {"a last full stop that does not fit leaves an empty last row", a20 + U"。", {0, 21}},
        {"empty line", U"", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> left(c.line.size() + 1), advance(c.line.size(), 20.f);
        for (size_t i = 0; i < left.size(); ++i) left[i] = 20.f * float(i);
        const std::vector<KovText::Row> rows = KovText::BreakRows(c.line, left, advance, 400);
        std::vector<int> starts;
        for (const KovText::Row& r : rows) starts.push_back(r.start);
        EXPECT_EQ(starts, c.starts);
        for (const KovText::Row& r : rows) EXPECT_EQ(r.left, left[size_t(r.start)]);
    }
}

TEST(KovTextRows, BreaksOnMeasuredPositionsNotCharacterCounts) {
    // Narrow letters, then wide ones: the row holds what fits by width.
    const std::u32string line = U"iiiiiiiiiiWWWW";
    std::vector<float> advance{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 30, 30, 30, 30};
    std::vector<float> left{0};
    for (float a : advance) left.push_back(left.back() + a);
    const auto rows = KovText::BreakRows(line, left, advance, 100);  // 50 + 30 fits, + 30 more does not
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].start, 11);
    EXPECT_EQ(rows[1].left, 80);
}

// Latin text breaks between words. Every character is 20 wide here too, so a row of 400
// holds 20; tag characters take no room.
TEST(KovTextRows, EnglishBreakTable) {
    struct Case {
        const char* name;
        std::u32string line;
        std::vector<std::string> rows;
    };
    const std::u32string kanji15(15, U'字');
    const Case cases[] = {
        {"a word that does not fit moves whole", U"The door is shut tight.", {"The door is shut ", "tight."}},
        {"punctuation goes with its word", U"Is it up here, right?", {"Is it up here, ", "right?"}},
        {"apostrophes are inside words", U"We'll get out of here together!", {"We'll get out of ", "here together!"}},
        {"a space at the edge does not start a row", U"Snow fell all nights long", {"Snow fell all nights ", "long"}},
        {"nor do several", U"Snow fell all nights   long", {"Snow fell all nights   ", "long"}},
        {"spaces past the end of the line make no empty row", U"Snow fell all nights  ", {"Snow fell all nights  "}},
        {"a comma at the edge stays, the space after it goes", U"Snow fell all nights, long",
         {"Snow fell all nights, ", "long"}},
        {"after a hyphen", U"It was the well-known fact", {"It was the well-", "known fact"}},
        {"numbers are words", U"The code is 123 45678", {"The code is 123 ", "45678"}},
        {"a word longer than a row is split where it overflows", U"a abcdefghijklmnopqrstuvwxy",
         {"a ", "abcdefghijklmnopqrst", "uvwxy"}},
        {"and so is one that starts the line", U"abcdefghijklmnopqrstuvwxy", {"abcdefghijklmnopqrst", "uvwxy"}},
        {"a word after Japanese moves whole", kanji15 + U"snowflake", {"字字字字字字字字字字字字字字字", "snowflake"}},
        {"Japanese after a word breaks where it overflows", U"snowflake" + kanji15,
         {"snowflake字字字字字字字字字字字", "字字字字"}},
        {"dots are never split nor begin a row", std::u32string(19, U'字') + U"……",
         {"字字字字字字字字字字字字字字字字字字", "字……"}},
        {"a tag inside a word goes with it", U"The door is shut ti<b>ght</b>", {"The door is shut ", "ti<b>ght</b>"}},
        {"nor when tagged", std::u32string(19, U'字') + U"<b>……</b>",
         {"字字字字字字字字字字字字字字字字字字", "字<b>……</b>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> left{0}, advance;
        bool tag = false;
        for (char32_t cp : c.line) {
            if (cp == U'<') tag = true;
            advance.push_back(tag ? 0.f : 20.f);
            left.push_back(left.back() + advance.back());
            if (cp == U'>') tag = false;
        }
        const std::vector<KovText::Row> rows = KovText::BreakRows(c.line, left, advance, 400);
        std::vector<std::string> texts;
        for (size_t k = 0; k < rows.size(); ++k) {
            const size_t from = size_t(rows[k].start);
            const size_t to = k + 1 < rows.size() ? size_t(rows[k + 1].start) : c.line.size();
            std::string row;
            for (char32_t cp : c.line.substr(from, to - from)) platform::AppendUtf8(row, cp);
            texts.push_back(row);
            EXPECT_EQ(rows[k].left, left[from]);
        }
        EXPECT_EQ(texts, c.rows);
    }
}

// Rows begin only where the language's rules let them: Korean keeps its words whole,
// closing punctuation never starts a row, and nothing breaks before a slash. A row of
// 400 holds 20 characters of 20.
TEST(KovTextRows, LanguageBreakTable) {
    struct Case {
        const char* name;
        const char* tag;
        std::u32string line;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"a Korean word moves whole", "ko", U"가나다 마바사아 자차카타 파하가나 다라마바",
         {"가나다 마바사아 자차카타 파하가나 ", "다라마바"}},
        {"a Chinese closing quote takes the character before it along", "zh-Hans",
         U"字字字字字字字字字字字字字字字字字字字卡”吧", {"字字字字字字字字字字字字字字字字字字字", "卡”吧"}},
        {"a full stop that would hang leaves a closing bracket nowhere: both move on", "ja", U"字字字字字字字字字字字字字字字字字字字字。」字",
         {"字字字字字字字字字字字字字字字字字字字", "字。」字"}},
        {"a slash stays with the word before it", "en", U"Cold snows and mist / ice", {"Cold snows and ", "mist / ice"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::TextLocale::Set({c.tag, false, {}});
        std::vector<float> left{0}, advance(c.line.size(), 20.f);
        for (size_t i = 0; i < c.line.size(); ++i) left.push_back(left.back() + 20.f);
        const std::vector<KovText::Row> rows = KovText::BreakRows(c.line, left, advance, 400);
        EXPECT_EQ(RowTexts(c.line, rows), c.rows);
    }
    platform::TextLocale::Set({});
}

// Scripts without spaces break between words too, and never between a letter and its
// marks. Letters are 20 wide, marks take no room and continue the letter's cluster.
TEST(KovTextRows, ThaiBreakTable) {
    struct Case {
        const char* name;
        std::u32string line;
        float width;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"a word that does not fit moves whole", U"ฉันรักภาษาไทย", 200, {"ฉันรักภาษา", "ไทย"}},
        {"a word longer than a row keeps its marks", U"ฉัน", 20, {"ฉั", "น"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> left{0}, advance;
        std::vector<uint8_t> marks;
        for (char32_t cp : c.line) {
            const bool mark = cp == U'\u0E31';  // mai han-akat, above its letter
            advance.push_back(mark ? 0.f : 20.f);
            marks.push_back(mark ? KovText::CHAR_MARK_JOINS : 0);
            left.push_back(left.back() + advance.back());
        }
        const std::vector<KovText::Row> rows = KovText::BreakRows(c.line, left, advance, c.width, marks);
        EXPECT_EQ(RowTexts(c.line, rows), c.rows);
    }
}

TEST_F(KovTextTest, ShapedRowsAreTypedClusterByCluster) {
    struct Case {
        const char* name;
        std::string message;
        std::vector<std::string> typed;  // the row after each character's time
    };
    const Case cases[] = {
        {"Devanagari vowel signs come with their letter", "किताब", {"कि", "किता", "किताब"}},
        {"Thai marks come with their letter", "ที่นี่", {"ที่", "ที่นี่"}},
        {"a conjunct is one step", "क्षमा", {"क्ष", "क्षमा"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text->SetText(c.message);
        text->Update(0.06f);
        for (const std::string& row : c.typed) {
            EXPECT_EQ(Row(0), row);
            text->Update(0.05f);
        }
        EXPECT_EQ(Row(0), c.message);
    }
}

TEST_F(KovTextTest, RightToLeftRowsBreakBetweenWords) {
    text_fonts::Use("ar", true, {text_fonts::kArabic, text_fonts::kMplus});
    text->SetText("");  // the window lays out with the new fonts from here on
    std::string message;
    for (int i = 0; i < 12; ++i) message += "افتح الباب " + std::to_string(i + 1) + " ";
    text->SetText(message);
    const std::vector<std::string> lines = text->Lines();
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (const std::string& line : lines) joined += line;
    EXPECT_EQ(joined, message);
    for (size_t k = 0; k + 1 < lines.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(lines[k].back(), ' ');
        std::string shown = lines[k];
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        EXPECT_LE(Width(shown), text->Width());
        EXPECT_GT(Width(lines[k] + lines[k + 1].substr(0, lines[k + 1].find(' '))), text->Width());
    }
}

TEST_F(KovTextTest, RowsOnTheRealLayout) {
    EXPECT_EQ(text->Width(), 400);
    text->SetText(Kanji(25));
    EXPECT_EQ(text->Lines(), (std::vector<std::string>{Kanji(20), Kanji(25).substr(60)}));
    text->SetText(Kanji(20) + "、" + Kanji(4));
    EXPECT_EQ(text->Lines(), (std::vector<std::string>{Kanji(20) + "、", Kanji(4)}));
    text->SetText(Kanji(20) + "。");
    EXPECT_EQ(text->Lines(), (std::vector<std::string>{Kanji(20) + "。", ""}));
    text->SetText("");
    EXPECT_EQ(text->Lines(), (std::vector<std::string>{""}));
    text->SetText("雪\n\n氷\n");
    EXPECT_EQ(text->Lines(), (std::vector<std::string>{"雪", "", "氷", ""}));
}

TEST_F(KovTextTest, EnglishRowsOnTheRealLayout) {
    const std::string message =
        "Mio pressed her ear to the frozen door. Somewhere behind it, water was dripping, slowly and "
        "patiently, like a clock that had forgotten what time it was. \"We'll get out of here together,\" "
        "she whispered. \"Right?\"";
    text->SetText(message);
    const std::vector<std::string> lines = text->Lines();
    ASSERT_GE(lines.size(), 4u);
    std::string joined;
    for (const std::string& line : lines) joined += line;
    EXPECT_EQ(joined, message);
    for (size_t k = 0; k < lines.size(); ++k) {
        SCOPED_TRACE(lines[k]);
        EXPECT_NE(lines[k].front(), ' ');
        std::string shown = lines[k];
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        if (!shown.empty() && shown.back() == ',') shown.pop_back();  // a comma may hang past the edge
        EXPECT_LE(Width(shown), text->Width());
        if (k + 1 == lines.size()) break;
        // Broken between words, and only where the next word did not fit.
        EXPECT_EQ(lines[k].back(), ' ');
        EXPECT_GT(Width(lines[k] + lines[k + 1].substr(0, lines[k + 1].find(' '))), text->Width());
    }
}

// Rubies

TEST_F(KovTextTest, RubyMarkupIsTakenOut) {
    struct Ruby {
        std::string text;
        int line, start, end;
    };
    struct Case {
        const char* name;
        std::string message;
        std::vector<std::string> lines;
        std::vector<Ruby> rubies;
    };
    const Case cases[] = {
        {"one ruby", "<ruby=よみ>漢字</ruby>だ", {"漢字だ"}, {{"よみ", 0, 0, 2}}},
        {"two on a line, left to right", "<ruby=ゆき>雪</ruby>と<ruby=こおり>氷</ruby>",
         {"雪と氷"}, {{"ゆき", 0, 0, 1}, {"こおり", 0, 2, 3}}},
        {"no closing tag: the base runs to the end", "あ<ruby=よみ>漢字", {"あ漢字"}, {{"よみ", 0, 1, 3}}},
        {"no \">\": left as it is", "<ruby=よみ漢字", {"<ruby=よみ漢字"}, {}},
        {"a later source line", "あ\n<ruby=よみ>字</ruby>", {"あ", "字"}, {{"よみ", 1, 0, 1}}},
        {"base on the second row", Kanji(21) + "<ruby=かぎ>鍵</ruby>", {Kanji(20), Kanji(21).substr(60) + "鍵"},
         {{"かぎ", 1, 1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text->SetText(c.message);
        EXPECT_EQ(text->Lines(), c.lines);
        ASSERT_EQ(text->Rubies().size(), c.rubies.size());
        for (size_t i = 0; i < c.rubies.size(); ++i) {
            const KovText::RubyData& r = text->Rubies()[i];
            EXPECT_EQ(r.text, c.rubies[i].text);
            EXPECT_EQ(r.line, c.rubies[i].line);
            EXPECT_EQ(r.start, c.rubies[i].start);
            EXPECT_EQ(r.end, c.rubies[i].end);
        }
    }
}

TEST_F(KovTextTest, ReadingsAreCentredOverTheirBase) {
    // Readings in the size-10 font: 10 per kana.
    struct Case {
        const char* name;
        std::string message;
        float startX;
    };
    const Case cases[] = {
        {"two over two", "<ruby=よみ>漢字</ruby>だ", 20 - 10},
        {"four over one: starts left of its base", "あい<ruby=こおりの>氷</ruby>", 40 + 10 - 20},
        {"on the second row, from that row's edge", Kanji(22) + "<ruby=かぎ>鍵</ruby>", 40 + 10 - 10},
        // The base runs over the edge: the reading centres over the part on this row.
        {"base cut at the row end", Kanji(19) + "<ruby=かぎ>鍵箱</ruby>", 380 + 10 - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text->SetText(c.message);
        ASSERT_EQ(text->Rubies().size(), 1u);
        EXPECT_FLOAT_EQ(text->Rubies()[0].startX, c.startX);
    }
}

TEST_F(KovTextTest, RubyIsDrawnWhenTheLastCharacterOfItsBaseIsTyped) {
    ASSERT_GT(text->RubySpaceWidth(), 0);
    text->SetText("<ruby=よみ>漢字</ruby>だ");
    text->Update(0.06f);
    EXPECT_EQ(Row(0), "漢");
    EXPECT_EQ(RubyRow(0), "");
    text->Update(0.05f);
    EXPECT_EQ(Row(0), "漢字");
    // Spaces move the reading to 10 units from the row's left edge.
    const std::string spaces(size_t(10 / text->RubySpaceWidth()), ' ');
    EXPECT_EQ(RubyRow(0), spaces + "よみ");
}

TEST_F(KovTextTest, ReadingsOnOneRowNeverOverlap) {
    // The first reading (60 wide) reaches past where the second would start.
    text->SetText("<ruby=ながいよみだ>雪</ruby><ruby=ゆき>雪</ruby>");
    TypeAll();
    EXPECT_EQ(RubyRow(0), "ながいよみだゆき");
    // Apart, the second gets spaces up to its own place.
    text->SetText("<ruby=ゆき>雪</ruby>" + Kanji(6) + "<ruby=こおり>氷</ruby>");
    TypeAll();
    const float firstEnd = 20;  // starts at 0, 20 wide
    const float second = 140 + 10 - 15;
    const std::string spaces(size_t((second - firstEnd) / text->RubySpaceWidth()), ' ');
    EXPECT_EQ(RubyRow(0), "ゆき" + spaces + "こおり");
}

TEST_F(KovTextTest, ReadingWhoseBaseWrapsIsDrawnWithItsRow) {
    text->SetText(Kanji(19) + "<ruby=かぎばこ>鍵箱</ruby>" + Kanji(3));
    for (int i = 0; i < 19; ++i) text->Update(0.051f);
    EXPECT_EQ(RubyRow(0), "");
    text->Update(0.051f);  // the 20th, the first half of the base
    EXPECT_EQ(Row(0), Kanji(19) + "鍵");
    EXPECT_EQ(RubyRow(0), "");
    text->Update(0.051f);  // the row is complete
    EXPECT_NE(RubyRow(0).find("かぎばこ"), std::string::npos);
    EXPECT_EQ(RubyRow(1), "");
}

TEST_F(KovTextTest, ReadingOverACarriedWordFollowsIt) {
    const std::string words = WordsBefore("together");
    text->SetText(words + "<ruby=tomo>together</ruby> now");
    EXPECT_EQ(text->Lines(), (std::vector<std::string>{words, "together now"}));
    ASSERT_EQ(text->Rubies().size(), 1u);
    const KovText::RubyData& ruby = text->Rubies()[0];
    EXPECT_EQ(ruby.line, 1);
    EXPECT_EQ(ruby.start, 0);
    EXPECT_EQ(ruby.end, 8);
    const float reading = Label("Rows/Ruby", 0)->LayoutRow("tomo").width;
    EXPECT_FLOAT_EQ(ruby.startX, Width("together") * 0.5f - reading * 0.5f);

    TypeAll();
    EXPECT_EQ(RubyRow(0), "");
    EXPECT_NE(RubyRow(1).find("tomo"), std::string::npos);
}

// Tags

TEST(KovTextTags, ClosingTagOfAnOpeningTag) {
    EXPECT_EQ(KovText::GetRichEndString("<color=#ff0000>"), "</color>");
    EXPECT_EQ(KovText::GetRichEndString("<size=30>"), "</size>");
    EXPECT_EQ(KovText::GetRichEndString("<b>"), "</b>");
}

TEST_F(KovTextTest, TagsAreBalancedOnEveryRow) {
    struct Case {
        const char* name;
        std::string message;
        std::vector<std::string> lines;
    };
    const std::string red = "<color=#ff0000>";
    const Case cases[] = {
        {"a coloured phrase that wraps", "あ" + red + Kanji(24) + "</color>",
         {"あ" + red + Kanji(19) + "</color>", red + Kanji(24).substr(57) + "</color>"}},
        {"nested: outermost reopened first, innermost closed first", "<b>" + red + Kanji(25),
         {"<b>" + red + Kanji(20) + "</color></b>", "<b>" + red + Kanji(25).substr(60) + "</color></b>"}},
        {"across source lines", "<b>あ\nい</b>う", {"<b>あ</b>", "<b>い</b>う"}},
        {"a closing tag with nothing open is left alone", "</b>あ<b>い", {"</b>あ<b>い</b>"}},
        {"a \"<\" without \">\" is text", "あ<い", {"あ<い"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text->SetText(c.message);
        EXPECT_EQ(text->Lines(), c.lines);
    }
}

TEST_F(KovTextTest, TagsStayBalancedOnACarriedWord) {
    const std::string words = WordsBefore("together");
    const std::string red = "<color=#ff0000>";
    struct Case {
        const char* name;
        std::string message;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a coloured phrase whose last word moves", red + words + "together</color> now",
         {red + words + "</color>", red + "together</color> now"}},
        {"a tag inside the word moves with it", words + "to<b>get</b>her", {words, "to<b>get</b>her"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text->SetText(c.message);
        EXPECT_EQ(text->Lines(), c.lines);
    }
    // Typing the carried word shows it coloured from its first letter.
    text->SetText(cases[0].message);
    text->Update(0.01f + 0.05f * float(words.size() + 1));  // the first row and one letter
    EXPECT_EQ(Row(1), red + "t</color>");
}

TEST_F(KovTextTest, RowsShowBalancedTagsWhileTyping) {
    text->SetText("<b>あい</b>う");
    text->Update(0.06f);
    EXPECT_EQ(Row(0), "<b>あ</b>");
    text->Update(0.05f);
    EXPECT_EQ(Row(0), "<b>あい</b>");
    text->Update(0.05f);
    EXPECT_EQ(Row(0), "<b>あい</b>う");
    // A closing tag with nothing open is typed like text.
    text->SetText("</b>あ");
    text->Update(0.06f);
    EXPECT_EQ(Row(0), "<");
}

TEST_F(KovTextTest, ReadingOnAReopenedRowWaitsForItsBase) {
    // Row 2 begins with the reopened colour tag; the reading sits on its 2nd and 3rd
    // characters and must not show before they are typed.
    const std::string red = "<color=#ff0000>";
    text->SetText(red + Kanji(21) + "<ruby=かぎ>鍵箱</ruby></color>");
    ASSERT_EQ(text->Lines().size(), 2u);
    text->Update(0.06f + 20 * 0.05f);  // row 1 and the first character of row 2
    EXPECT_EQ(Row(1), red + "雪</color>");
    EXPECT_EQ(RubyRow(1), "");
    text->Update(0.05f);
    EXPECT_EQ(RubyRow(1), "");
    text->Update(0.05f);
    EXPECT_NE(RubyRow(1).find("かぎ"), std::string::npos);
}

// Typing and taps

TEST_F(KovTextTest, TypingSpendsTheFrameTimeAndCarriesTheRest) {
    text->SetText(Kanji(10));
    text->Update(0.12f);
    EXPECT_EQ(Row(0), Kanji(2));
    text->Update(0.029f);  // 0.02 carried + 0.029 is not yet a character
    EXPECT_EQ(Row(0), Kanji(2));
    text->Update(0.002f);
    EXPECT_EQ(Row(0), Kanji(3));
    text->SetTextTime(0.1f);
    text->Update(0.15f);
    EXPECT_EQ(Row(0), Kanji(4));
}

TEST_F(KovTextTest, ThreeRowsFiveLinesTapOrder) {
    text->SetText("雪\n氷\n<ruby=とびら>扉</ruby>\n鍵\n箱");
    text->Update(0.01f);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"", "", ""}));

    EXPECT_FALSE(text->OnClick());  // complete
    text->Update(0.01f);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"雪", "氷", "扉"}));
    EXPECT_NE(RubyRow(2).find("とびら"), std::string::npos);
    TypeAll();  // a full window waits for a tap however long it is left
    EXPECT_EQ(Rows(), (std::vector<std::string>{"雪", "氷", "扉"}));
    EXPECT_FALSE(text->IsEnd());

    EXPECT_FALSE(text->OnClick());  // scroll: the readings move with their rows
    EXPECT_EQ(Rows(), (std::vector<std::string>{"氷", "扉", ""}));
    EXPECT_NE(RubyRow(1).find("とびら"), std::string::npos);
    EXPECT_EQ(RubyRow(2), "");
    text->Update(0.06f);
    EXPECT_EQ(Row(2), "鍵");  // typed at the normal pace

    EXPECT_FALSE(text->OnClick());  // complete
    text->Update(0.01f);
    EXPECT_FALSE(text->OnClick());  // scroll
    EXPECT_EQ(Rows(), (std::vector<std::string>{"扉", "鍵", ""}));
    text->Update(0.01f);
    EXPECT_EQ(Row(2), "");
    EXPECT_FALSE(text->OnClick());  // complete
    text->Update(0.01f);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"扉", "鍵", "箱"}));
    EXPECT_TRUE(text->IsEnd());
    EXPECT_TRUE(text->OnClick());
}

TEST_F(KovTextTest, MessageThatFitsNeedsOneTapAfterTyping) {
    text->SetText("雪と氷");
    EXPECT_FALSE(text->IsEnd());
    TypeAll();
    EXPECT_TRUE(text->IsEnd());
    EXPECT_TRUE(text->OnClick());

    text->SetText("");  // one empty line: shown after one frame's worth of typing time
    EXPECT_FALSE(text->IsEnd());
    text->Update(0.06f);
    EXPECT_TRUE(text->IsEnd());
}

TEST_F(KovTextTest, NewMessageClearsTheWindow) {
    text->SetText("<ruby=ゆき>雪</ruby>\n氷");
    TypeAll();
    EXPECT_NE(RubyRow(0), "");
    text->SetText("箱");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(RubyRow(0), "");
    text->Update(0.06f);
    EXPECT_EQ(Row(0), "箱");
}

TEST(KovTextWindow, WithoutRowsEveryMessageIsAlreadyShown) {
    KovText text;
    text.SetText("雪");
    text.Update(1);
    EXPECT_TRUE(text.IsEnd());
    EXPECT_TRUE(text.OnClick());
}

// A picture to look at: build/test-artifacts/text/message_ruby.png.
TEST_F(KovTextTest, ScreenshotOfAMessageWithRuby) {
    text->SetText("<ruby=ゆき>雪</ruby>の<ruby=みっしつ>密室</ruby>から<ruby=だっしゅつ>脱出</ruby>せよ。\n"
                  "<color=#ffd060>氷の扉</color>は、<ruby=かぎ>鍵</ruby>では開かない。");
    text->OnClick();
    text->Update(0.02f);
    ASSERT_TRUE(text->IsEnd());

    auto renderer = platform::Renderer::Offscreen(540, 960);
    ASSERT_NE(renderer, nullptr);
    renderer->Render({scene.Root()});
    const fs::path dir = fs::path(TUNDRA_BUILD_ASSETS).parent_path() / "test-artifacts" / "text";
    fs::create_directories(dir);
    EXPECT_TRUE(renderer->SavePng((dir / "message_ruby.png").string()));

    // At 540 x 960 one unit is one pixel: world (x, y) is pixel (270 + x, 480 - y).
    const std::vector<uint8_t> pixels = renderer->ReadPixels();
    const auto ink = [&](int x, int y) {  // the ruby colour, pale yellow
        const uint8_t* p = &pixels[(size_t(y) * 540 + size_t(x)) * 4];
        return p[0] > 100 && p[0] - p[2] > 30;
    };
    // Reading 2 "みっしつ" over "密室" (characters 2 and 3: x 40..80 from the row's edge,
    // so centred at x = -200 + 60); the ruby row is y = -258 +- 7.
    const int top = 480 + 258 - 8, bottom = 480 + 258 + 8;
    int minX = 540, maxX = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 270 - 200 + 35; x < 270 - 200 + 95; ++x)
            if (ink(x, y)) minX = std::min(minX, x), maxX = std::max(maxX, x);
    ASSERT_GE(maxX, 0) << "no reading drawn over its base";
    EXPECT_NEAR((minX + maxX + 1) * 0.5f, 270 - 200 + 60, 2.5f);
}

// Shaped scripts in the window, kept for people to look at: Arabic rows start at the
// right edge of their rows, Thai and Hindi keep their marks on their letters.
TEST_F(KovTextTest, ScreenshotsOfShapedMessages) {
    struct Case {
        const char* file;
        const char* tag;
        bool rightToLeft;
        platform::FontFile font;
        std::string message;
    };
    const Case cases[] = {
        {"message_arabic.png", "ar", true, text_fonts::kArabic,
         "فتحت ميو الباب رقم 12 ببطء.\nكان الثلج يتساقط خلف النافذة، وقالت: Kuro?"},
        {"message_thai.png", "th", false, text_fonts::kThai, "มิโอะเปิดประตูบานที่สิบสองอย่างช้าๆ หิมะกำลังตกอยู่หลังหน้าต่าง"},
        {"message_hindi.png", "hi", false, text_fonts::kDevanagari, "मियो ने धीरे से दरवाज़ा खोला। खिड़की के पीछे बर्फ़ गिर रही थी।"},
    };
    const fs::path dir = fs::path(TUNDRA_BUILD_ASSETS).parent_path() / "test-artifacts" / "text";
    fs::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        text_fonts::Use(c.tag, c.rightToLeft, {c.font, text_fonts::kNotoSans, text_fonts::kMplus});
        text->SetText(c.message);
        text->OnClick();
        text->Update(0.02f);
        ASSERT_TRUE(text->IsEnd());
        auto renderer = platform::Renderer::Offscreen(540, 960);
        ASSERT_NE(renderer, nullptr);
        renderer->Render({scene.Root()});
        EXPECT_TRUE(renderer->SavePng((dir / c.file).string()));

        // Row 0 spans x -200..200 at y -280 +- 15: where does its ink begin and end?
        const std::vector<uint8_t> pixels = renderer->ReadPixels();
        int minX = 540, maxX = -1;
        for (int y = 480 + 280 - 15; y < 480 + 280 + 15; ++y)
            for (int x = 0; x < 540; ++x)
                if (pixels[(size_t(y) * 540 + size_t(x)) * 4] > 200) minX = std::min(minX, x), maxX = std::max(maxX, x);
        ASSERT_GE(maxX, 0) << "nothing drawn";
        if (c.rightToLeft) {
            EXPECT_NEAR(maxX, 270 + 200, 4) << "a right-to-left row begins at the right";
        } else {
            EXPECT_NEAR(minX, 270 - 200, 4);
        }
    }
}

}  // namespace
