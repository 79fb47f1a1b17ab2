#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text/RichText.h"

namespace platform {

// One code point of a laid-out string. Every code point of the string gets one, the
// characters of rich-text tags included: they sit at the pen position of the text that
// follows and have no advance, so indices into a string with tags still line up.
//
// Text is shaped cluster by cluster (a letter with its marks, a conjunct, a ligature):
// the first code point of a cluster carries the cluster's whole advance and glyphs, the
// others follow with none. Pen positions run in reading order (logical), so breaking a
// row is the same for every direction; drawing puts each line's clusters in visual order.
struct CharLayout {
    char32_t codepoint = 0;
    uint32_t byteOffset = 0;  // where the character starts in the string
    float x = 0;              // pen position, from the start of the row, in reading order
    float advance = 0;
    uint32_t run = 0;  // index into RowLayout::runs (the character's style)
    bool inTag = false;
    bool clusterStart = true;  // false: drawn and typed as one with the character before
    bool breakBefore = false;  // a line may begin here, by the language's rules
    bool rightToLeft = false;  // the character's paragraph reads right to left
    uint8_t level = 0;         // bidirectional level: odd is right to left
    uint32_t glyphBegin = 0, glyphEnd = 0;  // into RowLayout::glyphs
};

// One shaped glyph, placed from the visual left edge of its cluster; y is up.
struct GlyphLayout {
    uint32_t glyph = 0;
    uint16_t slot = 0;  // font slot of the locale's fallback list
    float x = 0;
    float y = 0;
};

struct FontMetrics {
    float ascent = 0;
    float descent = 0;  // below the baseline, positive
    float lineHeight = 0;
};

// A string laid out on one unbroken row, in design units.
struct RowLayout {
    TextStyle base;
    std::vector<RichRun> runs;
    std::vector<FontMetrics> runMetrics;  // parallel to runs
    std::vector<CharLayout> chars;
    std::vector<GlyphLayout> glyphs;
    float width = 0;  // pen position after the last character
    FontMetrics metrics;  // the tallest font used on the row (the base font if none)

    // Pen position after character i (x + advance); the row's width for i past the end.
    float PenAfter(size_t i) const { return i < chars.size() ? chars[i].x + chars[i].advance : width; }
};

// A row of a wrapped text: characters [first, last) of the row layout.
struct TextLine {
    size_t first = 0;
    size_t last = 0;
    float x0 = 0;     // pen position of the line's start within the row layout
    float width = 0;  // to the end of its last visible character, trailing spaces left out
    FontMetrics metrics;
    bool rightToLeft = false;  // its paragraph reads right to left: alignment is mirrored
    bool splitsWord = false;   // begins inside a word too wide for a line of its own
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
struct Alignment {
    HAlign h = HAlign::Center;
    VAlign v = VAlign::Middle;
    bool operator==(const Alignment&) const = default;
    // "left", "center", "right", "top", "middle", "bottom" or a vertical word followed by
    // a horizontal one in camel case: "topLeft", "middleCenter", "bottomRight". A missing
    // part is centred. False (and centre/middle) for anything else.
    static bool Parse(std::string_view text, Alignment& out);
};

// Pen positions come from HarfBuzz shaping each stretch of one style, font, script and
// direction with the locale's language (TextLocale), in the first font of the locale's
// list that has the character; labels place every glyph at exactly these positions, so
// code that breaks rows or places ruby on them lines up with what is drawn.
class TextLayout {
public:
    static RowLayout Row(const TextStyle& style, std::string_view text);
    // Breaks a row into lines at "\n" and, when maxWidth > 0, where a line would grow
    // wider than maxWidth: where the language's rules allow a break (TextAnalysis: after
    // spaces, between words of Thai and Korean, between CJK characters), never before
    // closing punctuation such as 、。 and small kana nor after opening brackets. A word
    // wider than maxWidth on its own is broken between clusters.
    static std::vector<TextLine> Lines(const RowLayout& row, float maxWidth);
    // True when no line is wider than `width` nor splits a word, and all of them
    // together are no taller than `height`.
    static bool Fits(const std::vector<TextLine>& lines, float width, float height);
    // The font size a label of `width` x `height` shows `text` at: its own size when the
    // text fits (Fits), else the largest whole size that fits, down to 70 % of its own; the
    // floor when even that does not fit. Sizes set by tags inside the text stay.
    static int FitSize(const TextStyle& style, std::string_view text, float width, float height, bool wrap);
    static FontMetrics Metrics(const TextStyle& style);
};

}  // namespace platform
