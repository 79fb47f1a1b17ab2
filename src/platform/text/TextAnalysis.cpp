/*
 * Answers layout questions about code points by handing ICU a UTF-16 copy of the text and mapping
 * its answers back to code point indices. Direction and line breaking both take this route, since
 * ICU counts in UTF-16 units and a code point above U+FFFF occupies two. Plain left-to-right text
 * skips the direction analysis altogether. When ICU fails, the results fall back to level 0, no
 * breaks or the Common script, so callers get usable values instead of an error.
 */
#include "platform/text/TextAnalysis.h"

#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <map>
#include <memory>
#include <string>

#include "platform/core/Log.h"

namespace platform {
namespace {

// UTF-16 for ICU, and for each UTF-16 unit the code point it belongs to.
struct Utf16 {
    std::u16string text;
    std::vector<int32_t> codePointOf;
};

// Keeps one entry in the map per UTF-16 unit. Surrogates and values past U+10FFFF become U+FFFD
// instead of being dropped, so the indices still match the input.
Utf16 ToUtf16(std::u32string_view text) {
    Utf16 out;
    out.text.reserve(text.size());
    out.codePointOf.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        if (cp >= 0x10000) {
            // 0xD7C0 is 0xD800 less 0x40, which takes off the 0x10000 offset in the same addition.
            // U+1F600 gives 0xD83D and 0xDE00.
            out.text += char16_t(0xD7C0 + (cp >> 10));
            out.text += char16_t(0xDC00 | (cp & 0x3FF));
            // The first of two entries for a pair; the common line below adds the second.
            out.codePointOf.push_back(int32_t(i));
        } else {
            out.text += char16_t(cp);
        }
        out.codePointOf.push_back(int32_t(i));
    }
    return out;
}

// Deliberately coarse: the last two ranges bring in the direction controls, and also ordinary
// punctuation such as U+2014. A needless match only costs an ICU pass, whereas a missed one would
// leave levels at 0.
bool IsRtlLetterBlock(char32_t cp) {
    return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF) ||
           (cp >= 0x10800 && cp <= 0x10FFF) || (cp >= 0x1E800 && cp <= 0x1EFFF) || (cp >= 0x200E && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

struct BreakIteratorDeleter {
    void operator()(UBreakIterator* b) const { ubrk_close(b); }
};

// Opening a break iterator loads its rules and dictionaries: one per locale for the run.
UBreakIterator* LineIterator(const std::string& locale) {
    // An iterator holds its current text and position, so calls for the same locale share that
    // state and must not overlap, across threads included.
    static std::map<std::string, std::unique_ptr<UBreakIterator, BreakIteratorDeleter>> iterators;
    auto it = iterators.find(locale);
    if (it != iterators.end()) return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* b = ubrk_open(UBRK_LINE, locale.c_str(), nullptr, 0, &status);
    // Falling back to default rules for an unknown locale is a warning in ICU, not a failure. A
    // real failure is stored as null, so opening isn't tried again.
    if (U_FAILURE(status)) {
        Log::Once("TEXT", "no line breaking rules for \"" + locale + "\": " + u_errorName(status));
        b = nullptr;
    }
    return iterators.emplace(locale, std::unique_ptr<UBreakIterator, BreakIteratorDeleter>(b)).first->second.get();
}

// Letters, digits, ideographs and hangul: what a word is made of where words are kept
// whole although the script's own rules would break between its characters.
bool IsWordLetter(char32_t cp) {
    // Uses the line-breaking class, not the general category, so spaces, brackets and sentence
    // punctuation fall outside and breaks next to them survive.
    switch (u_getIntPropertyValue(UChar32(cp), UCHAR_LINE_BREAK)) {
    case U_LB_ALPHABETIC:
    case U_LB_AMBIGUOUS:
    case U_LB_NUMERIC:
    case U_LB_IDEOGRAPHIC:
    case U_LB_H2:
    case U_LB_H3:
    case U_LB_JL:
    case U_LB_JV:
    case U_LB_JT:
        return true;
    default:
        return false;
    }
}

// Korean is written with spaces between words and read badly when a word is split
// between syllables, though the general rules allow it: only the breaks between a word
// and what is not part of it stay.
bool KeepsWordsWhole(const std::string& locale) { return locale == "ko" || locale.starts_with("ko-") || locale.starts_with("ko_"); }

}  // namespace

bool TextAnalysis::NeedsBidi(std::u32string_view text, bool defaultRightToLeft) {
    if (defaultRightToLeft) return true;
    for (char32_t cp : text)
        if (IsRtlLetterBlock(cp)) return true;
    return false;
}

TextAnalysis::Bidi TextAnalysis::Levels(std::u32string_view text, bool defaultRightToLeft) {
    Bidi out;
    out.levels.assign(text.size(), 0);
    out.rightToLeft.assign(text.size(), 0);
    // The zeros set above already are the answer for left-to-right text.
    if (text.empty() || !NeedsBidi(text, defaultRightToLeft)) return out;
    const Utf16 u = ToUtf16(text);
    UErrorCode status = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_openSized(int32_t(u.text.size()), 0, &status);
    if (U_FAILURE(status)) return out;
    // ICU keeps pointing at this buffer instead of copying it, so the UTF-16 text must outlive the
    // object. The DEFAULT constants let the first strong letter of each paragraph decide its
    // direction, with the given side used only if there is none.
    ubidi_setPara(bidi, reinterpret_cast<const UChar*>(u.text.data()), int32_t(u.text.size()),
                  defaultRightToLeft ? UBIDI_DEFAULT_RTL : UBIDI_DEFAULT_LTR, nullptr, &status);
    const UBiDiLevel* levels = U_SUCCESS(status) ? ubidi_getLevels(bidi, &status) : nullptr;
    if (levels && U_SUCCESS(status)) {
        // Both units of a surrogate pair write to the same code point. The levels belong to the
        // ICU object and must be copied before it is closed.
        for (size_t k = 0; k < u.text.size(); ++k) {
            const size_t cp = size_t(u.codePointOf[k]);
            out.levels[cp] = levels[k];
            UBiDiLevel paragraphLevel = 0;
            ubidi_getParagraph(bidi, int32_t(k), nullptr, nullptr, &paragraphLevel, &status);
            // Odd levels run right to left, so the low bit is the direction.
            out.rightToLeft[cp] = paragraphLevel & 1;
        }
    }
    ubidi_close(bidi);
    return out;
}

// Each result position holds a logical index: levels 0, 1, 1, 0 give 0, 2, 1, 3.
std::vector<int> TextAnalysis::VisualOrder(std::span<const uint8_t> levels) {
    std::vector<int> order(levels.size());
    if (levels.empty()) return order;
    ubidi_reorderVisual(reinterpret_cast<const UBiDiLevel*>(levels.data()), int32_t(levels.size()), order.data());
    return order;
}

std::vector<uint8_t> TextAnalysis::LineBreaks(std::u32string_view text, const std::string& locale) {
    std::vector<uint8_t> out(text.size(), 0);
    // Index 0 is never a break, so a single character has nothing to report.
    if (text.size() < 2) return out;
    UBreakIterator* b = LineIterator(locale);
    if (!b) return out;
    const Utf16 u = ToUtf16(text);
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(b, reinterpret_cast<const UChar*>(u.text.data()), int32_t(u.text.size()), &status);
    if (U_FAILURE(status)) return out;
    // Boundaries are UTF-16 offsets. The start is left out by contract, and the end because it has
    // no entry in the map.
    for (int32_t k = ubrk_first(b); k != UBRK_DONE; k = ubrk_next(b))
        if (k > 0 && k < int32_t(u.text.size())) out[size_t(u.codePointOf[size_t(k)])] = 1;
    ubrk_setText(b, nullptr, 0, &status);  // the text is ours and about to go
    // With two-syllable words around a space at index 2, breaks at 1 and 4 lie between letters and
    // are cleared; the one at 3 follows the space and stays.
    if (KeepsWordsWhole(locale))
        for (size_t v = 1; v < text.size(); ++v)
            if (out[v] && IsWordLetter(text[v - 1]) && IsWordLetter(text[v])) out[v] = 0;
    return out;
}

int TextAnalysis::Script(char32_t cp) {
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(UChar32(cp), &status);
    return U_SUCCESS(status) ? int(script) : int(USCRIPT_COMMON);
}

bool TextAnalysis::IsCommonOrInherited(int script) { return script == USCRIPT_COMMON || script == USCRIPT_INHERITED; }

const char* TextAnalysis::ScriptCode(int script) {
    const char* code = uscript_getShortName(UScriptCode(script));
    // "Zyyy" is the code for Common, matching the fallback used when a script lookup fails.
    return code ? code : "Zyyy";
}

bool TextAnalysis::Attaches(char32_t cp) {
    // The two joiners are format characters, not marks, so the category test below would miss
    // them.
    if (cp == 0x200C || cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F)) return true;
    const int32_t mask = U_GET_GC_MASK(UChar32(cp));
    return (mask & U_GC_M_MASK) != 0;
}

bool TextAnalysis::IsLetterOrDigit(char32_t cp) { return u_isalnum(UChar32(cp)); }

}  // namespace platform
