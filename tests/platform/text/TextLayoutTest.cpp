/*
 * Checks the layout of a row of text, from pen positions and tag handling to line breaks, missing
 * fonts and alignment names. Row turns a styled string into one entry per code point, tags
 * included, and Lines then cuts that row into index ranges for a given width. The helpers turn
 * those ranges back into substrings through each character's byte offset. Many checks rely on CJK
 * characters being exactly one em wide, which makes the expected widths whole multiples of the
 * font size.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include <filesystem>

#include "platform/assets/AssetRoot.h"
#include "platform/core/Log.h"
#include "platform/text/Font.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextLocale.h"
#include "TextFonts.h"

using namespace platform;

namespace {

// The whole Japanese font as Debian ships it: the game's copy is cut to the game's texts.
class TextLayoutTest : public text_fonts::MplusTest {
protected:
    static TextStyle Style(int size = 28) { return {size, false, {}}; }
    // Characters inside tags are left out, so a tagged row can be compared position by position
    // with the same text without tags.
    static std::vector<float> VisibleX(const RowLayout& row) {
        std::vector<float> xs;
        for (const CharLayout& c : row.chars)
            if (!c.inTag) xs.push_back(c.x);
        return xs;
    }
    // The text of each line, trailing spaces left out.
    static std::vector<std::string> LineTexts(const std::string& text, const RowLayout& row,
                                              const std::vector<TextLine>& lines) {
        std::vector<std::string> out;
        for (const TextLine& l : lines) {
            // Line ranges count code points while substr counts bytes, hence the byte offsets. An
            // index equal to the number of characters has no entry to ask: the empty line after a
            // final newline starts there, and the last line ends there, so both fall back to the
            // end of the text.
            const size_t from = l.first < row.chars.size() ? row.chars[l.first].byteOffset : text.size();
            const size_t to = l.last < row.chars.size() ? row.chars[l.last].byteOffset : text.size();
            std::string s = text.substr(from, to - from);
            while (!s.empty() && s.back() == ' ') s.pop_back();
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(TextLayoutTest, PenPositionsAdvanceCharacterByCharacter) {
    const RowLayout row = TextLayout::Row(Style(), "Hello, 世界");
    // Six for "Hello,", one for the space and two for the CJK characters.
    ASSERT_EQ(row.chars.size(), 9u);  // one per code point
    for (size_t i = 0; i < row.chars.size(); ++i) {
        EXPECT_GT(row.chars[i].advance, 0) << i;
        if (i > 0) {
            EXPECT_NEAR(row.chars[i].x, row.chars[i - 1].x + row.chars[i - 1].advance, 3) << i;
        }
    }
    EXPECT_EQ(row.chars[0].x, 0);
    EXPECT_FLOAT_EQ(row.width, row.chars.back().x + row.chars.back().advance);
    EXPECT_EQ(row.chars[7].byteOffset, 7u);
    // The first CJK character starts at byte 7 and takes three bytes in UTF-8, so the next starts
    // at 10.
    EXPECT_EQ(row.chars[8].byteOffset, 10u);
}

TEST_F(TextLayoutTest, CjkGlyphsAreOneEmWideAndMatchSdlTtf) {
    const std::string text = "雪の密室から脱出せよ";
    for (int size : {28, 40}) {
        const RowLayout row = TextLayout::Row(Style(size), text);
        for (const CharLayout& c : row.chars) EXPECT_EQ(c.advance, float(size));
        // Whole-em advances leave no rounding between our pen and SDL_ttf's own layout.
        ASSERT_EQ(TTF_Init(), 0);
        TTF_Font* ttf = TTF_OpenFont(Font::FilePath(false).c_str(), size);
        ASSERT_NE(ttf, nullptr);
        int w = 0, h = 0;
        TTF_SizeUTF8(ttf, text.c_str(), &w, &h);
        // The font has to be closed before TTF_Quit, which shuts down the library it belongs to.
        // Init and Quit are paired inside the loop, so each size starts afresh.
        TTF_CloseFont(ttf);
        TTF_Quit();
        // Ten characters of one em each: 280 pixels at size 28 and 400 at size 40.
        EXPECT_EQ(row.width, float(w));
    }
}

TEST_F(TextLayoutTest, TagsTakeNoRoomButKeepTheirIndices) {
    const RowLayout plain = TextLayout::Row(Style(), "abcd");
    const RowLayout tagged = TextLayout::Row(Style(), "a<color=#ff0000>bc</color>d");
    EXPECT_EQ(VisibleX(tagged), VisibleX(plain));
    EXPECT_EQ(tagged.width, plain.width);
    // 1 for a, 15 for the opening tag, 2 for bc, 8 for the closing tag and 1 for d. The opening
    // tag therefore fills indices 1 to 15, and b is at 16.
    ASSERT_EQ(tagged.chars.size(), 27u);
    for (size_t i = 1; i < 16; ++i) {  // "<color=#ff0000>"
        EXPECT_TRUE(tagged.chars[i].inTag);
        EXPECT_EQ(tagged.chars[i].advance, 0);
        EXPECT_EQ(tagged.chars[i].x, tagged.chars[16].x);  // at the pen of the "b" after it
    }
    // An unknown tag is text and takes room.
    EXPECT_GT(TextLayout::Row(Style(), "a<i>b").width, TextLayout::Row(Style(), "ab").width);
}

TEST_F(TextLayoutTest, SizeAndBoldTagsChangeTheFont) {
    const RowLayout row = TextLayout::Row(Style(28), "雪<size=56>雪</size>雪");
    const std::vector<float> xs = VisibleX(row);
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_EQ(xs[1] - xs[0], 28);
    // The advance follows the size in force at each character, while the line height checked next
    // belongs to the whole row and grows with its largest text.
    EXPECT_EQ(xs[2] - xs[1], 56);
    EXPECT_GT(row.metrics.lineHeight, TextLayout::Metrics(Style(28)).lineHeight);

    const TextStyle bold{28, true, {}};
    const RowLayout b = TextLayout::Row(Style(), "<b>Wm</b>");
    // Bold from a tag and bold from the base style must choose the same font, so the widths are
    // equal to the last digit.
    EXPECT_EQ(b.width, TextLayout::Row(bold, "Wm").width);
}

TEST_F(TextLayoutTest, LinesBreakAtSpacesAndBetweenCjkCharacters) {
    // Widths given as multiples of this hold exactly that many CJK characters; a line that fills
    // its width completely still fits.
    const float em = 28;
    const float oneTwo = TextLayout::Row(Style(), "one two").width;
    struct Case {
        const char* name;
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    // In "雪雪雪、雪" three characters would fit, but the comma would then start the next line, so the
    // third character moves down with it. In "雪雪「雪」" the bracket would be third and end the line,
    // so it moves down instead. In the tag case the break comes right before the third visible
    // character, so the colour tag, which has no width, stays at the end of the first line.
    const Case cases[] = {
        {"words", "one two three", oneTwo + 1, {"one two", "three"}},
        {"no wrap width", "one two three", 0, {"one two three"}},
        {"explicit breaks", "one\ntwo\n", 0, {"one", "two", ""}},
        {"cjk anywhere", "雪雪雪雪雪雪雪雪雪雪", 4 * em, {"雪雪雪雪", "雪雪雪雪", "雪雪"}},
        {"no comma at a line start", "雪雪雪、雪", 3 * em, {"雪雪", "雪、雪"}},
        {"no opening bracket at a line end", "雪雪「雪」", 3 * em, {"雪雪", "「雪」"}},
        {"latin next to cjk", "雪snow", 3 * em, {"雪", "snow"}},
        {"a word wider than the line", "abcdefghijkl", oneTwo * 0.5f, {}},
        {"tags do not count", "<b>雪</b>雪<color=#ff0000>雪</color>雪", 2 * em,
         {"<b>雪</b>雪<color=#ff0000>", "雪</color>雪"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RowLayout row = TextLayout::Row(Style(), c.text);
        const auto lines = TextLayout::Lines(row, c.width);
        const auto texts = LineTexts(c.text, row, lines);
        // An empty list means the case names no exact lines, as for the long word, whose break
        // points depend on the font's letter widths; the width and order checks below still apply
        // to it.
        if (!c.lines.empty()) {
            EXPECT_EQ(texts, c.lines);
        }
        if (c.width > 0) {
            for (const TextLine& l : lines) EXPECT_LE(l.width, c.width);
        }
        // Every character lands on exactly one line, in order.
        size_t expectFirst = 0;
        for (const TextLine& l : lines) {
            // A line may start after the end of the one before, because a newline belongs to
            // neither: in "one\ntwo\n" the first line ends at 3 and the second starts at 4.
            // Starting earlier would show a character twice.
            EXPECT_GE(l.first, expectFirst);
            expectFirst = l.last;
        }
    }
    // The long word is broken between characters: several lines, all of them filled.
    const RowLayout row = TextLayout::Row(Style(), "abcdefghijkl");
    const auto lines = TextLayout::Lines(row, oneTwo * 0.5f);
    EXPECT_GT(lines.size(), 1u);
    for (const TextLine& l : lines) EXPECT_GT(l.last, l.first);
}

TEST_F(TextLayoutTest, MissingFontIsLoggedOnceAndLaysOutNothing) {
    Font::SetFiles("fonts/no-such-font.otf", "fonts/no-such-font-bold.otf");
    // The font is opened during layout, not by SetFiles, so capturing from here catches the
    // message.
    Log::StartCapture();
    const RowLayout first = TextLayout::Row(Style(), "abc");
    // Another size needs another font object from the same missing file, so a message logged once
    // per size would show up twice.
    const RowLayout again = TextLayout::Row(Style(31), "abc");
    const std::string log = Log::StopCapture();
    EXPECT_EQ(first.width, 0);
    EXPECT_EQ(again.width, 0);
    // The characters are still listed without a font, so code that indexes them by code point
    // keeps working; only the width is zero.
    EXPECT_EQ(first.chars.size(), 3u);
    EXPECT_NE(log.find("TEXT: cannot open font"), std::string::npos) << log;
    EXPECT_NE(log.find("no-such-font.otf"), std::string::npos) << log;
    // The inner search finds the first message and the outer one resumes a character later, so any
    // second "TEXT" fails the check.
    EXPECT_EQ(log.find("TEXT", log.find("TEXT") + 1), std::string::npos) << "logged more than once:\n" << log;
}

TEST_F(TextLayoutTest, FontsOpenAgainAfterTheyAreClosed) {
    // An engine shuts down (closing every font and FreeType) and a second one in the same
    // process lays the same text out.
    const float before = TextLayout::Row(Style(33), "Snow 雪").width;
    Font::CloseAll();
    // Nothing reopens the fonts explicitly: Row has to open them again by itself and arrive at
    // exactly the same width.
    EXPECT_EQ(TextLayout::Row(Style(33), "Snow 雪").width, before);
}

TEST_F(TextLayoutTest, AlignmentNames) {
    struct Case {
        const char* text;
        bool ok;
        Alignment expected;
    };
    // A name with one part fills in the other axis: "left" is middle vertically and "top" is
    // centred horizontally. With two parts the vertical one comes first, so "leftTop" is refused,
    // and "Upper" means the same as "top".
    const Case cases[] = {
        {"left", true, {HAlign::Left, VAlign::Middle}},
        {"center", true, {HAlign::Center, VAlign::Middle}},
        {"right", true, {HAlign::Right, VAlign::Middle}},
        {"top", true, {HAlign::Center, VAlign::Top}},
        {"topLeft", true, {HAlign::Left, VAlign::Top}},
        {"middleRight", true, {HAlign::Right, VAlign::Middle}},
        {"bottomCenter", true, {HAlign::Center, VAlign::Bottom}},
        {"UpperLeft", true, {HAlign::Left, VAlign::Top}},
        {"leftTop", false, {}},
        {"sideways", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No accepted name here expects right and bottom together, so a Parse that returns true
        // without writing its result is caught. A refused name must overwrite this value too, with
        // the default alignment.
        Alignment a{HAlign::Right, VAlign::Bottom};
        EXPECT_EQ(Alignment::Parse(c.text, a), c.ok);
        EXPECT_EQ(a, c.expected);
    }
}

}  // namespace
