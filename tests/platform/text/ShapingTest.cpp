// Shaping, direction and line breaking on Debian's fonts, with glyph ids as HarfBuzz's
// own hb-shape gives them for the same font files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextFonts.h"
#include "platform/assets/AssetRoot.h"
#include "platform/text/TextImage.h"
#include "platform/text/TextLayout.h"
#include "platform/text/Utf8.h"

using namespace platform;

namespace {

class ShapingTest : public ::testing::Test {
protected:
    void SetUp() override { AssetRoot::Set(TUNDRA_BUILD_ASSETS); }
    void TearDown() override { TextLocale::Set({}); }

    static RowLayout Row(const std::string& text) { return TextLayout::Row({28, false, {}}, text); }

    struct Cluster {
        size_t first;  // code point index
        std::vector<uint32_t> glyphs;
        bool operator==(const Cluster&) const = default;
        friend void PrintTo(const Cluster& c, std::ostream* os) {
            *os << "{" << c.first << ":";
            for (uint32_t g : c.glyphs) *os << " " << g;
            *os << "}";
        }
    };
    static std::vector<Cluster> Clusters(const RowLayout& row) {
        std::vector<Cluster> out;
        for (size_t i = 0; i < row.chars.size(); ++i) {
            const CharLayout& c = row.chars[i];
            if (!c.clusterStart) continue;
            Cluster k{i, {}};
            for (uint32_t g = c.glyphBegin; g < c.glyphEnd; ++g) k.glyphs.push_back(row.glyphs[g].glyph);
            out.push_back(k);
        }
        return out;
    }
    // The line's code points in the order they are seen, left to right.
    static std::string Visual(const RowLayout& row, const TextLine& line) {
        std::string out;
        for (size_t first : TextImage::VisualClusters(row, line)) {
            size_t end = first + 1;
            while (end < line.last && !row.chars[end].clusterStart) ++end;
            // Within a right-to-left cluster the code points read right to left too.
            const bool rtl = row.chars[first].level & 1;
            for (size_t k = 0; k < end - first; ++k) AppendUtf8(out, row.chars[rtl ? end - 1 - k : first + k].codepoint);
        }
        return out;
    }
};

TEST_F(ShapingTest, ScriptsShapeIntoTheGlyphsHarfBuzzGives) {
    struct Case {
        const char* name;
        std::string tag;
        bool rightToLeft;
        FontFile font;
        std::string text;
        std::vector<Cluster> clusters;  // in reading order, glyphs left to right
    };
    const Case cases[] = {
        // seen initial, lam-alef as one ligature, meem after a letter that does not join on
        {"Arabic letters join", "ar", true, text_fonts::kArabic, "سلام", {{0, {1077}}, {1, {705}}, {3, {769}}}},
        // ka, virama, ssa make one conjunct; the i sign is drawn before it
        {"a Devanagari cluster reorders", "hi", false, text_fonts::kDevanagari, "क्षि", {{0, {610, 179}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text_fonts::Use(c.tag, c.rightToLeft, {c.font});
        const RowLayout row = Row(c.text);
        EXPECT_EQ(Clusters(row), c.clusters);
        for (const CharLayout& ch : row.chars) {
            EXPECT_EQ(ch.rightToLeft, c.rightToLeft);
            if (!ch.clusterStart) {
                EXPECT_EQ(ch.advance, 0) << "a cluster's width is on its first character";
            }
        }
    }
}

TEST_F(ShapingTest, ThaiBreaksBetweenWords) {
    text_fonts::Use("th", false, {text_fonts::kThai});
    const std::string text = "ฉันรักภาษาไทย";  // I | love | the language | Thai
    const RowLayout row = Row(text);
    std::vector<size_t> breaks;
    for (size_t i = 0; i < row.chars.size(); ++i)
        if (row.chars[i].breakBefore) breaks.push_back(i);
    EXPECT_EQ(breaks, (std::vector<size_t>{3, 6, 10}));

    // Room for the first three words and a little of the fourth: it moves whole.
    const auto lines = TextLayout::Lines(row, row.chars[11].x);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].last, 10u);
    EXPECT_EQ(lines[1].first, 10u);
    // Marks are never cut from their letter, even in a word wider than the line.
    for (const TextLine& l : TextLayout::Lines(row, 1))
        if (l.first < row.chars.size()) {
            EXPECT_TRUE(row.chars[l.first].clusterStart) << l.first;
        }
}

TEST_F(ShapingTest, RightToLeftRowsKeepNumbersAndLatinWordsReadable) {
    struct Case {
        const char* name;
        bool rightToLeft;  // the language's direction
        std::string text;
        std::string visual;
    };
    const Case cases[] = {
        {"a number in Arabic", true, "غرفة 12", "12 ةفرغ"},
        {"a Latin word and a number", true, "افتح Door 3", "Door 3 حتفا"},
        {"trailing spaces are not drawn", true, "باب  ", "باب"},
        {"an Arabic word in English", false, "Room غرفة!", "Room ةفرغ!"},
        {"a paragraph takes its first letter's direction", true, "Room 5", "Room 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text_fonts::Use(c.rightToLeft ? "ar" : "en", c.rightToLeft, {text_fonts::kNotoSans, text_fonts::kArabic});
        const RowLayout row = Row(c.text);
        const auto lines = TextLayout::Lines(row, 0);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(Visual(row, lines[0]), c.visual);
    }
}

TEST_F(ShapingTest, RightToLeftLinesStartAtTheRightEdge) {
    text_fonts::Use("ar", true, {text_fonts::kArabic});
    const RowLayout row = Row("سلام");
    const auto lines = TextLayout::Lines(row, 0);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_TRUE(lines[0].rightToLeft);
    EXPECT_FLOAT_EQ(TextImage::LineLeft(lines[0], 300, HAlign::Left), 300 - lines[0].width);
    EXPECT_FLOAT_EQ(TextImage::LineLeft(lines[0], 300, HAlign::Right), 0);
    EXPECT_FLOAT_EQ(TextImage::LineLeft(lines[0], 300, HAlign::Center), (300 - lines[0].width) / 2);

    // Drawn by glyph id, right-aligned in a left-aligned box.
    const TextImage image = TextImage::Draw(row, lines, {300, 40}, {HAlign::Left, VAlign::Top}, 1);
    ASSERT_NE(image.texture, nullptr);
    EXPECT_GT(image.left, 300 - lines[0].width - 4);
    EXPECT_NEAR(image.left + image.width, 300, 4);
}

TEST_F(ShapingTest, EachCharacterComesFromTheFirstFontThatHasIt) {
    text_fonts::Use("en", false, {text_fonts::kMplus, text_fonts::kArabic, text_fonts::kThai});
    const RowLayout row = Row("Door باب ไทย");
    std::vector<uint16_t> slots;
    for (const CharLayout& c : row.chars)
        if (c.glyphEnd > c.glyphBegin && c.codepoint != ' ') slots.push_back(row.glyphs[c.glyphBegin].slot);
    EXPECT_EQ(slots, (std::vector<uint16_t>{0, 0, 0, 0, 1, 1, 1, 2, 2, 2}));
    for (const GlyphLayout& g : row.glyphs) EXPECT_NE(g.glyph, 0u) << "a missing-glyph box";
}

}  // namespace
