#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace tundra {

// Which language the game speaks: the one the player chose, else the device's. The
// device is asked once, the first time the language is needed, and keeps its answer
// for the run. Main thread only.
class KovLanguage {
public:
    // Stored in save.bin and numbering the column keys below: never renumber.
    enum KOV_LANGUAGE : int32_t {
        KOV_LANGUAGE_NON = -1,  // no language: follow the device
        KOV_LANGUAGE_JA = 0,
        KOV_LANGUAGE_AF = 1,
        KOV_LANGUAGE_AM = 2,
        KOV_LANGUAGE_IT = 3,
        KOV_LANGUAGE_ID_IN = 4,
        KOV_LANGUAGE_UK = 5,
        KOV_LANGUAGE_ET = 6,
        KOV_LANGUAGE_NL = 7,
        KOV_LANGUAGE_CA = 8,
        KOV_LANGUAGE_EL = 9,
        KOV_LANGUAGE_HR = 10,
        KOV_LANGUAGE_SV = 11,
        KOV_LANGUAGE_ZU = 12,
        KOV_LANGUAGE_ES = 13,
        KOV_LANGUAGE_SK = 14,
        KOV_LANGUAGE_SL = 15,
        KOV_LANGUAGE_SW = 16,
        KOV_LANGUAGE_SR = 17,
        KOV_LANGUAGE_TH = 18,
        KOV_LANGUAGE_CS = 19,
        KOV_LANGUAGE_DA = 20,
        KOV_LANGUAGE_DE = 21,
        KOV_LANGUAGE_TR = 22,
        KOV_LANGUAGE_NO = 23,
        KOV_LANGUAGE_HU = 24,
        KOV_LANGUAGE_HI = 25,
        KOV_LANGUAGE_FIL = 26,
        KOV_LANGUAGE_FI = 27,
        KOV_LANGUAGE_FR = 28,
        KOV_LANGUAGE_BG = 29,
        KOV_LANGUAGE_PL = 30,
        KOV_LANGUAGE_PT = 31,
        KOV_LANGUAGE_MS = 32,
        KOV_LANGUAGE_LV = 33,
        KOV_LANGUAGE_LT = 34,
        KOV_LANGUAGE_RO = 35,
        KOV_LANGUAGE_RU = 36,
        KOV_LANGUAGE_EN = 37,
        KOV_LANGUAGE_KO = 38,
        KOV_LANGUAGE_ZH1 = 39,  // traditional script
        KOV_LANGUAGE_ZH2 = 40,  // simplified script
        KOV_LANGUAGE_AR = 41,
    };
    static constexpr int LANGUAGE_COUNT = 42;

    // Column keys of the string tables, indexed by language. Keys are matched exactly,
    // so Dutch keeps the trailing space that the shipped tables carry.
    static constexpr std::array<std::string_view, LANGUAGE_COUNT> name = {
        "JA", "AF", "AM", "IT", "ID_IN", "UK", "ET", "NL ", "CA", "EL", "HR", "SV", "ZU", "ES",
        "SK", "SL", "SW", "SR", "TH", "CS", "DA", "DE", "TR", "NO", "HU", "HI", "FIL", "FI",
        "FR", "BG", "PL", "PT", "MS", "LV", "LT", "RO", "RU", "EN", "KO", "ZH1", "ZH2", "AR",
    };
    static_assert(KOV_LANGUAGE_AR + 1 == LANGUAGE_COUNT, "one key per language");

    // Asks the device now: its language service when there is one, else the system's
    // preferred locale through the system language table. Never fails; English when
    // nothing is known.
    static KOV_LANGUAGE SetLanguage();
    // The device language, asked for on first use.
    static KOV_LANGUAGE GetOriginalLang();
    // The player's choice; KOV_LANGUAGE_NON drops it.
    static void ChangeLang(KOV_LANGUAGE lang);
    static KOV_LANGUAGE GetChangeLang();
    // The language in force: the choice when there is one, else the device language.
    static KOV_LANGUAGE GetLang();
    // Column key of the language in force; "EN" for a value that has no key (a choice
    // or a service answer from damaged data).
    static std::string_view GetLanguageName();

    // A device-side service that numbers the language itself, negative when it cannot
    // tell. Desktop systems have none, so only the system table applies there; a port
    // or a test installs one before the language is first used.
    using LanguageService = std::function<int32_t()>;
    static void SetLanguageService(LanguageService service);
    // Forgets the device language and the choice, so the next use asks the device
    // again (tests, and automation that switches the system language between runs).
    static void Reset();

private:
    static inline std::optional<KOV_LANGUAGE> g_lang;
    static inline KOV_LANGUAGE g_changeLang = KOV_LANGUAGE_NON;
    static inline LanguageService g_service;
};

// The save record and GlobalData name languages without the class.
using KOV_LANGUAGE = KovLanguage::KOV_LANGUAGE;
using enum KovLanguage::KOV_LANGUAGE;

}  // namespace tundra
