#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/AssetRoot.h"
#include "platform/text/Font.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextLocale.h"
#include "TextFonts.h"

using namespace platform;

namespace {

// How labels fit their text: the size they shrink it to, and where its rows break.
class TextFitTest : public text_fonts::MplusTest {
protected:
    static TextStyle Style(int size) { return {size, false, {}}; }
    static float Width(int size, const std::string& text) { return TextLayout::Row(Style(size), text).width; }
    static float Height(int size) { return TextLayout::Metrics(Style(size)).lineHeight; }
};

// A label one row high shrinks a text that overflows it in whole steps, down to 65 % of
// its size (28 -> 19), and takes the largest size that fits.
TEST_F(TextFitTest, LabelsShrinkTextThatOverflowsToTheLargestSizeThatFits) {
    const std::string word = "Snowfield";
    const float tall = Height(28) + 1;
    struct Case {
        const char* name;
        std::string text;
        float width, height;
        bool wrap;
        int size;
    };
    const Case cases[] = {
        {"fits as it is", word, Width(28, word) + 1, tall, false, 28},
        {"one step smaller", word, Width(27, word) + 0.25f, tall, false, 27},
        {"several steps", word, Width(24, word) + 0.25f, tall, false, 24},
        {"the floor when nothing larger fits", word, Width(19, word) + 0.25f, tall, false, 19},
        {"and no smaller, though it still overflows", word, Width(19, word) * 0.5f, tall, false, 19},
        {"a wrapping label with more rows than fit", "snow snow", Width(24, "snow snow") + 0.25f, tall, true, 24},
        {"a wrapped word is kept whole rather than split over two rows", word, Width(24, word) + 0.25f, 3 * tall,
         true, 24},
        {"an empty text keeps its size", "", 1, 1, false, 28},
        {"a label without a box keeps its size", word, 0, 0, false, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextLayout::FitSize(Style(28), c.text, c.width, c.height, c.wrap), c.size);
    }
}

// Rows begin only where the language's rules allow: Korean words stay whole, closing
// punctuation of Chinese never starts a row, and nothing breaks before a slash.
TEST_F(TextFitTest, RowsBreakWhereTheLanguageAllows) {
    struct Case {
        const char* name;
        const char* tag;
        FontFile font;
        std::string text;
        std::string fitsFirstRow;  // the first row is just wide enough for this
        std::vector<std::string> lines;
    };
    const FontFile cjk{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                       "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"};
    const Case cases[] = {
        {"a Korean word moves whole", "ko", cjk, "열쇠를 가지세요", "열쇠를 가지", {"열쇠를 ", "가지세요"}},
        {"a closing quote stays with its word", "zh-Hans", cjk, "拿起“卡片”吧", "拿起“卡片", {"拿起“卡", "片”吧"}},
        {"nor does an opening one end a row", "zh-Hans", cjk, "拿起“卡片”吧", "拿起“", {"拿起", "“卡", "片”吧"}},
        {"no break before a slash", "en", text_fonts::kNotoSans, "ice or snow / sleet", "ice or snow",
         {"ice or ", "snow / ", "sleet"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!std::filesystem::exists(c.font.regular)) GTEST_SKIP() << c.font.regular << ": run scripts/install-deps";
        text_fonts::Use(c.tag, false, {c.font});
        const float width = TextLayout::Row(Style(28), c.fitsFirstRow).width + 0.25f;
        const RowLayout row = TextLayout::Row(Style(28), c.text);
        std::vector<std::string> lines;
        for (const TextLine& l : TextLayout::Lines(row, width)) {
            const size_t from = l.first < row.chars.size() ? row.chars[l.first].byteOffset : c.text.size();
            const size_t to = l.last < row.chars.size() ? row.chars[l.last].byteOffset : c.text.size();
            lines.push_back(c.text.substr(from, to - from));
        }
        EXPECT_EQ(lines, c.lines);
    }
}

}  // namespace
