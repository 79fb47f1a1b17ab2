#pragma once
#include <array>
#include <string_view>

#include "text/KovLanguage.h"

namespace tundra {

// How each language is drawn: the fonts its characters are looked up in, first to last,
// its language tag for shaping and line breaking, and whether it reads right to left.
// The build cuts every font to the characters that the languages reaching it first
// show (tools/font-subset), so this table decides both what is drawn and what ships.
namespace KovLanguageFonts {

enum FONT_FAMILY : int {
    FONT_MPLUS,  // Japanese, and English in the look the game was made with
    FONT_NOTO_SANS,  // Latin with every accent, Greek, Cyrillic
    FONT_NOTO_ARABIC,
    FONT_NOTO_DEVANAGARI,
    FONT_NOTO_ETHIOPIC,
    FONT_NOTO_THAI,
    FONT_NOTO_CJK_KR,  // Hangul
    FONT_NOTO_CJK_SC,  // simplified Han
    FONT_NOTO_CJK_TC,  // traditional Han
    FONT_FAMILY_COUNT,
};

struct FamilyFiles {
    std::string_view regular;  // in the build's asset folder, under fonts/
    std::string_view bold;
};

inline constexpr std::array<FamilyFiles, FONT_FAMILY_COUNT> kFamilies = {{
    {"Mplus1-Regular.otf", "Mplus1-Bold.otf"},
    {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf"},
    {"NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf"},
    {"NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Bold.ttf"},
    {"NotoSansEthiopic-Regular.ttf", "NotoSansEthiopic-Bold.ttf"},
    {"NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf"},
    {"NotoSansCJKkr-Regular.otf", "NotoSansCJKkr-Bold.otf"},
    {"NotoSansCJKsc-Regular.otf", "NotoSansCJKsc-Bold.otf"},
    {"NotoSansCJKtc-Regular.otf", "NotoSansCJKtc-Bold.otf"},
}};

// After a language's own font, every other script still draws: a name or a word in
// another script finds its font here instead of showing a missing-glyph box.
inline constexpr std::array<FONT_FAMILY, FONT_FAMILY_COUNT> kFallback = {
    FONT_NOTO_SANS,  FONT_MPLUS,       FONT_NOTO_ARABIC, FONT_NOTO_DEVANAGARI, FONT_NOTO_ETHIOPIC,
    FONT_NOTO_THAI,  FONT_NOTO_CJK_KR, FONT_NOTO_CJK_SC, FONT_NOTO_CJK_TC,
};

struct LanguageRow {
    std::string_view tag;  // BCP 47
    bool rightToLeft;
    FONT_FAMILY first;
};

// Indexed by KOV_LANGUAGE.
inline constexpr std::array<LanguageRow, KovLanguage::LANGUAGE_COUNT> kLanguages = {{
    {"ja", false, FONT_MPLUS},           // JA
    {"af", false, FONT_NOTO_SANS},       // AF
    {"am", false, FONT_NOTO_ETHIOPIC},   // AM
    {"it", false, FONT_NOTO_SANS},       // IT
    {"id", false, FONT_NOTO_SANS},       // ID_IN
    {"uk", false, FONT_NOTO_SANS},       // UK
    {"et", false, FONT_NOTO_SANS},       // ET
    {"nl", false, FONT_NOTO_SANS},       // NL
    {"ca", false, FONT_NOTO_SANS},       // CA
    {"el", false, FONT_NOTO_SANS},       // EL
    {"hr", false, FONT_NOTO_SANS},       // HR
    {"sv", false, FONT_NOTO_SANS},       // SV
    {"zu", false, FONT_NOTO_SANS},       // ZU
    {"es", false, FONT_NOTO_SANS},       // ES
    {"sk", false, FONT_NOTO_SANS},       // SK
    {"sl", false, FONT_NOTO_SANS},       // SL
    {"sw", false, FONT_NOTO_SANS},       // SW
    {"sr", false, FONT_NOTO_SANS},       // SR
    {"th", false, FONT_NOTO_THAI},       // TH
    {"cs", false, FONT_NOTO_SANS},       // CS
    {"da", false, FONT_NOTO_SANS},       // DA
    {"de", false, FONT_NOTO_SANS},       // DE
    {"tr", false, FONT_NOTO_SANS},       // TR
    {"nb", false, FONT_NOTO_SANS},       // NO
    {"hu", false, FONT_NOTO_SANS},       // HU
    {"hi", false, FONT_NOTO_DEVANAGARI}, // HI
    {"fil", false, FONT_NOTO_SANS},      // FIL
    {"fi", false, FONT_NOTO_SANS},       // FI
    {"fr", false, FONT_NOTO_SANS},       // FR
    {"bg", false, FONT_NOTO_SANS},       // BG
    {"pl", false, FONT_NOTO_SANS},       // PL
    {"pt", false, FONT_NOTO_SANS},       // PT
    {"ms", false, FONT_NOTO_SANS},       // MS
    {"lv", false, FONT_NOTO_SANS},       // LV
    {"lt", false, FONT_NOTO_SANS},       // LT
    {"ro", false, FONT_NOTO_SANS},       // RO
    {"ru", false, FONT_NOTO_SANS},       // RU
    {"en", false, FONT_MPLUS},           // EN
    {"ko", false, FONT_NOTO_CJK_KR},     // KO
    {"zh-Hant", false, FONT_NOTO_CJK_TC},  // ZH1
    {"zh-Hans", false, FONT_NOTO_CJK_SC},  // ZH2
    {"ar", true, FONT_NOTO_ARABIC},      // AR
}};

// The families of a language, first to last, each once.
constexpr std::array<FONT_FAMILY, FONT_FAMILY_COUNT> Chain(KOV_LANGUAGE lang) {
    std::array<FONT_FAMILY, FONT_FAMILY_COUNT> chain{};
    const FONT_FAMILY first = lang >= 0 && lang < KovLanguage::LANGUAGE_COUNT ? kLanguages[size_t(lang)].first
                                                                               : kLanguages[KOV_LANGUAGE_EN].first;
    size_t n = 0;
    chain[n++] = first;
    for (FONT_FAMILY f : kFallback)
        if (f != first) chain[n++] = f;
    return chain;
}

}  // namespace KovLanguageFonts
}  // namespace tundra
