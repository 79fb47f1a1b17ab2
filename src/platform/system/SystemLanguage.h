#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One preferred locale of the player's system: an ISO 639 language ("ja") and, when
// the system names them, an ISO 3166 country ("US") and an ISO 15924 script ("Hant").
struct LocaleCode {
    std::string language;
    std::string country;
    std::string script = {};  // empty when the system names none
    // "ja", "en-US"
    std::string Tag() const { return country.empty() ? language : language + "-" + country; }
    bool operator==(const LocaleCode&) const = default;
};

// The system's preferred languages, most preferred first. Turning them into the
// game's own language values is the game's business.
class SystemLanguage {
public:
    // The override when set; else what SDL reports; else $LANG; else nothing.
    static std::vector<LocaleCode> Preferred();
    // Tests and automation: report these locales ("ja", "en-US", "pt_BR") instead.
    static void SetOverride(const std::vector<std::string>& locales);
    static void ClearOverride();

    // "en-US", "en_US.UTF-8", "de_DE@euro", "zh-Hans-CN" -> language, country and script; nothing for "C",
    // "POSIX", an empty string or a language that is not two or three letters.
    static std::optional<LocaleCode> Parse(std::string_view locale);
};

}  // namespace platform
