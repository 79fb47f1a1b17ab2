#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// The Unicode rules text layout leans on, over code points: bidirectional levels and
// visual order, line-break opportunities by language (dictionary breaking for Thai and
// other scripts written without spaces), scripts and marks. ICU underneath.
class TextAnalysis {
public:
    struct Bidi {
        std::vector<uint8_t> levels;        // per code point; odd runs right to left
        std::vector<uint8_t> rightToLeft;   // per code point: its paragraph's direction
    };
    // Levels of every code point; "\n" ends a paragraph. A paragraph without a strong
    // letter takes `defaultRightToLeft`.
    static Bidi Levels(std::u32string_view text, bool defaultRightToLeft);
    // True when some code point could make a level other than 0 (right-to-left letters
    // or a right-to-left default): text without any is left to right throughout.
    static bool NeedsBidi(std::u32string_view text, bool defaultRightToLeft);
    // Indices of `levels` in the order they are seen, left to right.
    static std::vector<int> VisualOrder(std::span<const uint8_t> levels);

    // 1 at every index where a line may begin, by the rules of the language `locale`
    // ("th", "ja", "en"); index 0 is never one. Korean ("ko") keeps its words whole:
    // it breaks at spaces like Latin, not between the syllables of a word.
    static std::vector<uint8_t> LineBreaks(std::u32string_view text, const std::string& locale);

    // ICU's script code; Common and Inherited code points give their own codes.
    static int Script(char32_t cp);
    static bool IsCommonOrInherited(int script);
    // The ISO 15924 code of a script ("Arab", "Thai").
    static const char* ScriptCode(int script);
    // Combining marks and joiners: drawn with the character before them.
    static bool Attaches(char32_t cp);
    static bool IsLetterOrDigit(char32_t cp);
};

}  // namespace platform
