#include "text/KovLanguage.h"

#include <string_view>
#include <vector>

#include "platform/system/SystemLanguage.h"
#include "platform/text/TextLocale.h"
#include "text/KovLanguageFonts.h"

namespace tundra {
namespace {

struct SystemLanguageRow {
    std::string_view code;  // ISO 639 language as the system reports it
    KOV_LANGUAGE language;
};

// The languages a system reports and the column each one reads. Languages without a
// column of their own read English; Amharic, Zulu, Swahili, Serbian, Hindi and Malay
// have columns but only a device-side service reaches them, and Filipino is never
// chosen. Serbian and Bosnian are reported as the one Serbo-Croatian language there,
// which reads the Croatian column.
constexpr SystemLanguageRow kSystemLanguages[] = {
    {"af", KOV_LANGUAGE_AF}, {"ar", KOV_LANGUAGE_AR},    {"eu", KOV_LANGUAGE_EN}, {"be", KOV_LANGUAGE_EN},
    {"bg", KOV_LANGUAGE_BG}, {"ca", KOV_LANGUAGE_CA},    {"cs", KOV_LANGUAGE_CS}, {"da", KOV_LANGUAGE_DA},
    {"nl", KOV_LANGUAGE_NL}, {"en", KOV_LANGUAGE_EN},    {"et", KOV_LANGUAGE_ET}, {"fo", KOV_LANGUAGE_EN},
    {"fi", KOV_LANGUAGE_FI}, {"fr", KOV_LANGUAGE_FR},    {"de", KOV_LANGUAGE_DE}, {"el", KOV_LANGUAGE_EL},
    {"he", KOV_LANGUAGE_EN}, {"iw", KOV_LANGUAGE_EN},    {"hu", KOV_LANGUAGE_HU}, {"is", KOV_LANGUAGE_EN},
    {"id", KOV_LANGUAGE_ID_IN}, {"in", KOV_LANGUAGE_ID_IN}, {"it", KOV_LANGUAGE_IT}, {"ja", KOV_LANGUAGE_JA},
    {"ko", KOV_LANGUAGE_KO}, {"lv", KOV_LANGUAGE_LV},    {"lt", KOV_LANGUAGE_LT}, {"no", KOV_LANGUAGE_NO},
    {"nb", KOV_LANGUAGE_NO}, {"nn", KOV_LANGUAGE_NO},    {"pl", KOV_LANGUAGE_PL}, {"pt", KOV_LANGUAGE_PT},
    {"ro", KOV_LANGUAGE_RO}, {"ru", KOV_LANGUAGE_RU},    {"sh", KOV_LANGUAGE_HR}, {"hr", KOV_LANGUAGE_HR},
    {"sr", KOV_LANGUAGE_HR}, {"bs", KOV_LANGUAGE_HR},    {"sk", KOV_LANGUAGE_SK}, {"sl", KOV_LANGUAGE_SL},
    {"es", KOV_LANGUAGE_ES}, {"sv", KOV_LANGUAGE_SV},    {"th", KOV_LANGUAGE_TH}, {"tr", KOV_LANGUAGE_TR},
    {"uk", KOV_LANGUAGE_UK}, {"vi", KOV_LANGUAGE_EN},
};

// A script tag says which characters are meant and decides first ("zh-Hant",
// "zh-Hans-TW"); without one the region stands for it: Taiwan, Hong Kong and Macau
// write traditional characters, every other region and a bare "zh" simplified ones.
KOV_LANGUAGE Chinese(const platform::LocaleCode& code) {
    if (code.script == "Hant") return KOV_LANGUAGE_ZH1;
    if (code.script == "Hans") return KOV_LANGUAGE_ZH2;
    if (code.country == "TW" || code.country == "HK" || code.country == "MO") return KOV_LANGUAGE_ZH1;
    return KOV_LANGUAGE_ZH2;
}

// The engine lays text out for the language in force: its fonts, shaping language and
// direction. Set only on a change, since labels are drawn again after one.
void ApplyTextLocale(KOV_LANGUAGE lang) {
    namespace fonts = KovLanguageFonts;
    if (lang < 0 || lang >= KovLanguage::LANGUAGE_COUNT) lang = KOV_LANGUAGE_EN;
    const fonts::LanguageRow& row = fonts::kLanguages[size_t(lang)];
    platform::TextLocale locale;
    locale.tag = std::string(row.tag);
    locale.rightToLeft = row.rightToLeft;
    locale.fonts.clear();
    for (fonts::FONT_FAMILY f : fonts::Chain(lang)) {
        const fonts::FamilyFiles& files = fonts::kFamilies[size_t(f)];
        locale.fonts.push_back({"fonts/" + std::string(files.regular), "fonts/" + std::string(files.bold)});
    }
    const platform::TextLocale& current = platform::TextLocale::Current();
    if (current.tag == locale.tag && current.rightToLeft == locale.rightToLeft && current.fonts == locale.fonts) return;
    platform::TextLocale::Set(std::move(locale));
}

KOV_LANGUAGE FromSystemLanguage() {
    const std::vector<platform::LocaleCode> preferred = platform::SystemLanguage::Preferred();
    if (preferred.empty()) return KOV_LANGUAGE_EN;  // the system does not say
    const platform::LocaleCode& system = preferred.front();
    if (system.language == "zh") return Chinese(system);
    for (const SystemLanguageRow& row : kSystemLanguages)
        if (row.code == system.language) return row.language;
    return KOV_LANGUAGE_EN;
}

}  // namespace

KOV_LANGUAGE KovLanguage::SetLanguage() {
    if (g_service) {
        // A failing service is no error worth telling anyone: the system table answers.
        int32_t answer = -1;
        try {
            answer = g_service();
        } catch (...) {
            answer = -1;
        }
        if (answer >= 0) return answer == KOV_LANGUAGE_FIL ? KOV_LANGUAGE_EN : KOV_LANGUAGE(answer);
    }
    return FromSystemLanguage();
}

KOV_LANGUAGE KovLanguage::GetOriginalLang() {
    if (!g_lang) {
        g_lang = SetLanguage();
        if (g_changeLang == KOV_LANGUAGE_NON) ApplyTextLocale(*g_lang);
    }
    return *g_lang;
}

void KovLanguage::ChangeLang(KOV_LANGUAGE lang) {
    g_changeLang = lang;
    ApplyTextLocale(GetLang());
}

KOV_LANGUAGE KovLanguage::GetChangeLang() { return g_changeLang; }

KOV_LANGUAGE KovLanguage::GetLang() {
    return g_changeLang != KOV_LANGUAGE_NON ? g_changeLang : GetOriginalLang();
}

std::string_view KovLanguage::GetLanguageName() {
    const KOV_LANGUAGE lang = GetLang();
    if (lang < 0 || lang >= LANGUAGE_COUNT) return name[KOV_LANGUAGE_EN];
    return name[lang];
}

void KovLanguage::SetLanguageService(LanguageService service) { g_service = std::move(service); }

void KovLanguage::Reset() {
    g_lang.reset();
    g_changeLang = KOV_LANGUAGE_NON;
    platform::TextLocale::Set({});  // the engine's own fonts until a language is known again
}

}  // namespace tundra
