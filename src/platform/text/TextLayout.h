#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text/RichText.h"

namespace platform {

// One code point of a laid-out string. Every code point of the string gets one, the
// characters of rich-text tags included: they sit at the pen position of the text that
// follows and have no advance, so indices into a string with tags still line up.
struct CharLayout {
    char32_t codepoint = 0;
    uint32_t byteOffset = 0;  // where the character starts in the string
    float x = 0;              // pen position, from the start of the row
    float advance = 0;
    uint32_t run = 0;  // index into RowLayout::runs (the character's style)
    bool inTag = false;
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

// Pen positions come from SDL_ttf's glyph advances at the font's pixel size, with the
// kerning SDL_ttf reports for the pair; labels place every glyph at exactly these
// positions, so code that breaks rows or places ruby on them lines up with what is drawn.
class TextLayout {
public:
    static RowLayout Row(const TextStyle& style, std::string_view text);
    // Breaks a row into lines at "\n" and, when maxWidth > 0, where a line would grow
    // wider than maxWidth: after spaces in Latin text, between any two characters of CJK
    // text (not before closing punctuation such as 、。 nor after opening brackets).
    // A word wider than maxWidth on its own is broken between characters.
    static std::vector<TextLine> Lines(const RowLayout& row, float maxWidth);
    // Ideographs, kana, hangul and fullwidth forms: text that may break between any two
    // characters, unlike Latin words. Row breakers with rules of their own use it too,
    // so every wrapped text agrees on where a word ends.
    static bool IsCjk(char32_t cp);
    static FontMetrics Metrics(const TextStyle& style);
};

}  // namespace platform
