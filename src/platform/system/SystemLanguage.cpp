/*
 * Finds the languages the user prefers, best first. An override wins, then SDL's list, then the
 * LANG variable; each source goes through Parse, which drops what is not a language code. The
 * override is unguarded static state, so it must not change while another thread reads it.
 */
#include "platform/system/SystemLanguage.h"

#include <SDL.h>

#include <cstdlib>

namespace platform {
namespace {

std::optional<std::vector<LocaleCode>>& Override() {
    static std::optional<std::vector<LocaleCode>> locales;
    return locales;
}

bool AllLetters(std::string_view s) {
    for (const char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

std::string Cased(std::string_view s, bool upper) {
    std::string out(s);
    for (char& c : out) {
        if (upper && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return out;
}

// A repeated code keeps its first, more preferred place.
void AddUnique(std::vector<LocaleCode>& list, const LocaleCode& code) {
    for (auto& c : list)
        if (c == code) return;
    list.push_back(code);
}

std::vector<LocaleCode> FromSdl() {
    std::vector<LocaleCode> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // The array ends with an entry whose language is null.
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string tag = l->language;
        if (l->country) tag += std::string("-") + l->country;
        if (auto code = SystemLanguage::Parse(tag)) AddUnique(out, *code);
    }
    // One call frees the list together with its strings.
    SDL_free(locales);
    return out;
}

}  // namespace

// Splits a locale at "-" or "_" and puts each part in its usual case. "ZH_hant_tw.UTF-8" loses
// ".UTF-8" and gives zh, Hant and TW.
std::optional<LocaleCode> SystemLanguage::Parse(std::string_view locale) {
    // Encoding and modifier do not change the language.
    locale = locale.substr(0, locale.find_first_of(".@"));
    const size_t sep = locale.find_first_of("-_");
    const std::string_view language = locale.substr(0, sep);
    // This also turns away "C" and "POSIX", which name no language.
    if (language.size() < 2 || language.size() > 3 || !AllLetters(language)) return std::nullopt;
    LocaleCode code{Cased(language, false), {}, {}};
    // The country is the first two-letter part; a script ("zh-Hans-CN") may come before it.
    std::string_view rest = sep == std::string_view::npos ? std::string_view{} : locale.substr(sep + 1);
    while (!rest.empty()) {
        const size_t end = rest.find_first_of("-_");
        const std::string_view part = rest.substr(0, end);
        // Only the first four-letter part is taken as the script. Parts of other lengths are
        // passed over, so "es-419" gives es without a country.
        if (part.size() == 4 && AllLetters(part) && code.script.empty() && code.country.empty())
            code.script = Cased(part.substr(0, 1), true) + Cased(part.substr(1), false);
        if (part.size() == 2 && AllLetters(part)) {
            code.country = Cased(part, true);
            break;
        }
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return code;
}

std::vector<LocaleCode> SystemLanguage::Preferred() {
    // An override that is set but empty counts too: the result is then no language at all, not the
    // system's.
    if (Override()) return *Override();
    std::vector<LocaleCode> out = FromSdl();
    if (!out.empty()) return out;
    if (const char* lang = std::getenv("LANG"))
        if (auto code = Parse(lang)) out.push_back(*code);
    return out;
}

void SystemLanguage::SetOverride(const std::vector<std::string>& locales) {
    std::vector<LocaleCode> list;
    for (auto& l : locales)
        if (auto code = Parse(l)) AddUnique(list, *code);
    // Set even when no entry could be parsed; only ClearOverride brings the system's languages
    // back.
    Override() = std::move(list);
}

void SystemLanguage::ClearOverride() { Override().reset(); }

}  // namespace platform
