#include <gtest/gtest.h>

#include <stdexcept>

#include <filesystem>
#include <set>

#include "TextTestSupport.h"
#include "platform/text/TextLocale.h"
#include "text/KovLanguage.h"
#include "text/KovLanguageFonts.h"

using tundra::KOV_LANGUAGE;
using tundra::KovLanguage;

namespace {

class KovLanguageTest : public ::testing::Test {
protected:
    void TearDown() override { text_testing::ForgetLanguage(); }
};

// Values are stored in save.bin and keys head the columns of every string table, so
// both must stay exactly as they are.
TEST_F(KovLanguageTest, ValuesAndColumnKeys) {
    const struct {
        KOV_LANGUAGE lang;
        int value;
        const char* key;
    } cases[] = {
        {tundra::KOV_LANGUAGE_JA, 0, "JA"},    {tundra::KOV_LANGUAGE_AF, 1, "AF"},
        {tundra::KOV_LANGUAGE_AM, 2, "AM"},    {tundra::KOV_LANGUAGE_IT, 3, "IT"},
        {tundra::KOV_LANGUAGE_ID_IN, 4, "ID_IN"}, {tundra::KOV_LANGUAGE_UK, 5, "UK"},
        {tundra::KOV_LANGUAGE_ET, 6, "ET"},    {tundra::KOV_LANGUAGE_NL, 7, "NL "},
        {tundra::KOV_LANGUAGE_CA, 8, "CA"},    {tundra::KOV_LANGUAGE_EL, 9, "EL"},
        {tundra::KOV_LANGUAGE_HR, 10, "HR"},   {tundra::KOV_LANGUAGE_SV, 11, "SV"},
        {tundra::KOV_LANGUAGE_ZU, 12, "ZU"},   {tundra::KOV_LANGUAGE_ES, 13, "ES"},
        {tundra::KOV_LANGUAGE_SK, 14, "SK"},   {tundra::KOV_LANGUAGE_SL, 15, "SL"},
        {tundra::KOV_LANGUAGE_SW, 16, "SW"},   {tundra::KOV_LANGUAGE_SR, 17, "SR"},
        {tundra::KOV_LANGUAGE_TH, 18, "TH"},   {tundra::KOV_LANGUAGE_CS, 19, "CS"},
        {tundra::KOV_LANGUAGE_DA, 20, "DA"},   {tundra::KOV_LANGUAGE_DE, 21, "DE"},
        {tundra::KOV_LANGUAGE_TR, 22, "TR"},   {tundra::KOV_LANGUAGE_NO, 23, "NO"},
        {tundra::KOV_LANGUAGE_HU, 24, "HU"},   {tundra::KOV_LANGUAGE_HI, 25, "HI"},
        {tundra::KOV_LANGUAGE_FIL, 26, "FIL"}, {tundra::KOV_LANGUAGE_FI, 27, "FI"},
        {tundra::KOV_LANGUAGE_FR, 28, "FR"},   {tundra::KOV_LANGUAGE_BG, 29, "BG"},
        {tundra::KOV_LANGUAGE_PL, 30, "PL"},   {tundra::KOV_LANGUAGE_PT, 31, "PT"},
        {tundra::KOV_LANGUAGE_MS, 32, "MS"},   {tundra::KOV_LANGUAGE_LV, 33, "LV"},
        {tundra::KOV_LANGUAGE_LT, 34, "LT"},   {tundra::KOV_LANGUAGE_RO, 35, "RO"},
        {tundra::KOV_LANGUAGE_RU, 36, "RU"},   {tundra::KOV_LANGUAGE_EN, 37, "EN"},
        {tundra::KOV_LANGUAGE_KO, 38, "KO"},   {tundra::KOV_LANGUAGE_ZH1, 39, "ZH1"},
        {tundra::KOV_LANGUAGE_ZH2, 40, "ZH2"}, {tundra::KOV_LANGUAGE_AR, 41, "AR"},
    };
    ASSERT_EQ(std::size(cases), KovLanguage::name.size());
    EXPECT_EQ(int(tundra::KOV_LANGUAGE_NON), -1);
    for (const auto& c : cases) {
        EXPECT_EQ(int(c.lang), c.value) << c.key;
        EXPECT_EQ(KovLanguage::name[c.value], c.key) << c.value;
    }
}

struct SystemCase {
    std::vector<std::string> locales;
    KOV_LANGUAGE expected;
    friend void PrintTo(const SystemCase& c, std::ostream* os) {
        for (auto& l : c.locales) *os << '"' << l << "\" ";
    }
};

class SystemTableTest : public KovLanguageTest, public ::testing::WithParamInterface<SystemCase> {};

TEST_P(SystemTableTest, MapsTheFirstPreferredLocale) {
    text_testing::UseSystemLanguage(GetParam().locales);
    EXPECT_EQ(KovLanguage::SetLanguage(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, SystemTableTest,
    ::testing::Values(
        SystemCase{{"ja"}, tundra::KOV_LANGUAGE_JA}, SystemCase{{"ja-JP"}, tundra::KOV_LANGUAGE_JA},
        SystemCase{{"ja_JP.UTF-8"}, tundra::KOV_LANGUAGE_JA}, SystemCase{{"en-US"}, tundra::KOV_LANGUAGE_EN},
        SystemCase{{"en_GB"}, tundra::KOV_LANGUAGE_EN},
        // Chinese: a script tag decides, before the region; without one the region does.
        SystemCase{{"zh-Hant"}, tundra::KOV_LANGUAGE_ZH1}, SystemCase{{"zh_Hant"}, tundra::KOV_LANGUAGE_ZH1},
        SystemCase{{"zh-Hans-TW"}, tundra::KOV_LANGUAGE_ZH2}, SystemCase{{"zh-Hant-CN"}, tundra::KOV_LANGUAGE_ZH1},
        SystemCase{{"zh"}, tundra::KOV_LANGUAGE_ZH2}, SystemCase{{"zh-Hans"}, tundra::KOV_LANGUAGE_ZH2},
        SystemCase{{"zh-Hans-CN"}, tundra::KOV_LANGUAGE_ZH2}, SystemCase{{"zh_CN"}, tundra::KOV_LANGUAGE_ZH2},
        SystemCase{{"zh-SG"}, tundra::KOV_LANGUAGE_ZH2}, SystemCase{{"zh-TW"}, tundra::KOV_LANGUAGE_ZH1},
        SystemCase{{"zh-Hant-TW"}, tundra::KOV_LANGUAGE_ZH1}, SystemCase{{"zh_HK"}, tundra::KOV_LANGUAGE_ZH1},
        SystemCase{{"zh-MO"}, tundra::KOV_LANGUAGE_ZH1},
        // Columns whose keys differ from the system's codes.
        SystemCase{{"nl-NL"}, tundra::KOV_LANGUAGE_NL}, SystemCase{{"id"}, tundra::KOV_LANGUAGE_ID_IN},
        SystemCase{{"in"}, tundra::KOV_LANGUAGE_ID_IN}, SystemCase{{"nb-NO"}, tundra::KOV_LANGUAGE_NO},
        SystemCase{{"nn"}, tundra::KOV_LANGUAGE_NO}, SystemCase{{"hr"}, tundra::KOV_LANGUAGE_HR},
        SystemCase{{"sr-RS"}, tundra::KOV_LANGUAGE_HR}, SystemCase{{"pt_BR"}, tundra::KOV_LANGUAGE_PT},
        SystemCase{{"uk"}, tundra::KOV_LANGUAGE_UK}, SystemCase{{"el"}, tundra::KOV_LANGUAGE_EL},
        SystemCase{{"ar-EG"}, tundra::KOV_LANGUAGE_AR}, SystemCase{{"ko-KR"}, tundra::KOV_LANGUAGE_KO},
        // Languages the system table does not lead to read English.
        SystemCase{{"fil-PH"}, tundra::KOV_LANGUAGE_EN}, SystemCase{{"tl"}, tundra::KOV_LANGUAGE_EN},
        SystemCase{{"am"}, tundra::KOV_LANGUAGE_EN}, SystemCase{{"sw"}, tundra::KOV_LANGUAGE_EN},
        SystemCase{{"hi-IN"}, tundra::KOV_LANGUAGE_EN}, SystemCase{{"ms"}, tundra::KOV_LANGUAGE_EN},
        SystemCase{{"zu"}, tundra::KOV_LANGUAGE_EN}, SystemCase{{"he"}, tundra::KOV_LANGUAGE_EN},
        SystemCase{{"vi"}, tundra::KOV_LANGUAGE_EN}, SystemCase{{"eu"}, tundra::KOV_LANGUAGE_EN},
        SystemCase{{"xx"}, tundra::KOV_LANGUAGE_EN},
        // Nothing known about the system.
        SystemCase{{}, tundra::KOV_LANGUAGE_EN}, SystemCase{{"C"}, tundra::KOV_LANGUAGE_EN},
        // Only the most preferred locale counts.
        SystemCase{{"de-DE", "ja"}, tundra::KOV_LANGUAGE_DE}, SystemCase{{"xx", "ja"}, tundra::KOV_LANGUAGE_EN}));

struct ServiceCase {
    const char* what;
    std::function<int32_t()> service;
    KOV_LANGUAGE expected;  // on a system that reports German
    friend void PrintTo(const ServiceCase& c, std::ostream* os) { *os << c.what; }
};

class LanguageServiceTest : public KovLanguageTest, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(LanguageServiceTest, AnswersBeforeTheSystemTable) {
    text_testing::UseSystemLanguage({"de-DE"});
    KovLanguage::SetLanguageService(GetParam().service);
    EXPECT_EQ(KovLanguage::SetLanguage(), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LanguageServiceTest,
    ::testing::Values(ServiceCase{"Japanese", [] { return 0; }, tundra::KOV_LANGUAGE_JA},
                      ServiceCase{"Amharic, out of the system table's reach", [] { return 2; },
                                  tundra::KOV_LANGUAGE_AM},
                      ServiceCase{"Serbian", [] { return 17; }, tundra::KOV_LANGUAGE_SR},
                      ServiceCase{"Arabic, the last", [] { return 41; }, tundra::KOV_LANGUAGE_AR},
                      ServiceCase{"Filipino reads English", [] { return 26; }, tundra::KOV_LANGUAGE_EN},
                      ServiceCase{"cannot tell", [] { return -1; }, tundra::KOV_LANGUAGE_DE},
                      ServiceCase{"any negative answer", [] { return -77; }, tundra::KOV_LANGUAGE_DE},
                      ServiceCase{"throws", []() -> int32_t { throw std::runtime_error("no service"); },
                                  tundra::KOV_LANGUAGE_DE}));

TEST_F(KovLanguageTest, JapaneseDeviceWithoutChoice) {
    text_testing::UseSystemLanguage({"ja-JP"});
    EXPECT_EQ(KovLanguage::GetChangeLang(), tundra::KOV_LANGUAGE_NON);
    EXPECT_EQ(KovLanguage::GetLang(), tundra::KOV_LANGUAGE_JA);
    EXPECT_EQ(KovLanguage::GetLanguageName(), "JA");
}

TEST_F(KovLanguageTest, ChoiceOverridesTheDeviceUntilDropped) {
    text_testing::UseSystemLanguage({"en-US"});
    KovLanguage::ChangeLang(tundra::KOV_LANGUAGE_JA);
    EXPECT_EQ(KovLanguage::GetLang(), tundra::KOV_LANGUAGE_JA);
    EXPECT_EQ(KovLanguage::GetOriginalLang(), tundra::KOV_LANGUAGE_EN);
    EXPECT_EQ(KovLanguage::GetLanguageName(), "JA");
    KovLanguage::ChangeLang(tundra::KOV_LANGUAGE_NON);
    EXPECT_EQ(KovLanguage::GetLang(), tundra::KOV_LANGUAGE_EN);
    EXPECT_EQ(KovLanguage::GetOriginalLang(), tundra::KOV_LANGUAGE_EN);
    EXPECT_EQ(KovLanguage::GetLanguageName(), "EN");
}

TEST_F(KovLanguageTest, DutchNamesTheColumnWithTheSpace) {
    text_testing::UseSystemLanguage({"nl-BE"});
    EXPECT_EQ(KovLanguage::GetLanguageName(), "NL ");
}

// A choice read from a damaged save or an odd service answer has no column; it must
// not index past the keys.
TEST_F(KovLanguageTest, ValuesWithoutAKeyNameEnglish) {
    text_testing::UseSystemLanguage({"ja"});
    for (int choice : {42, 99, -2, INT32_MIN, INT32_MAX}) {
        KovLanguage::ChangeLang(KOV_LANGUAGE(choice));
        EXPECT_EQ(KovLanguage::GetLanguageName(), "EN") << choice;
    }
    KovLanguage::Reset();
    KovLanguage::SetLanguageService([] { return 500; });
    EXPECT_EQ(KovLanguage::GetOriginalLang(), KOV_LANGUAGE(500));
    EXPECT_EQ(KovLanguage::GetLanguageName(), "EN");
}

TEST_F(KovLanguageTest, DeviceIsAskedOnceForTheRun) {
    text_testing::UseSystemLanguage({"fr-FR"});
    int asked = 0;
    KovLanguage::SetLanguageService([&asked] {
        ++asked;
        return -1;
    });
    EXPECT_EQ(KovLanguage::GetLang(), tundra::KOV_LANGUAGE_FR);
    platform::SystemLanguage::SetOverride({"ja"});
    EXPECT_EQ(KovLanguage::GetOriginalLang(), tundra::KOV_LANGUAGE_FR);
    EXPECT_EQ(KovLanguage::GetLanguageName(), "FR");
    EXPECT_EQ(asked, 1);
    KovLanguage::Reset();
    EXPECT_EQ(KovLanguage::GetLang(), tundra::KOV_LANGUAGE_JA);
    EXPECT_EQ(asked, 2);
}

// The language in force decides the fonts, the shaping language and the direction the
// engine lays text out with.
TEST_F(KovLanguageTest, TheLanguageInForceSetsTheTextLocale) {
    const struct {
        KOV_LANGUAGE choice;
        const char* tag;
        bool rightToLeft;
        const char* firstFont;
    } cases[] = {
        {tundra::KOV_LANGUAGE_NON, "ja", false, "fonts/Mplus1-Regular.otf"},  // the device's
        {tundra::KOV_LANGUAGE_EN, "en", false, "fonts/Mplus1-Regular.otf"},
        {tundra::KOV_LANGUAGE_AR, "ar", true, "fonts/NotoSansArabic-Regular.ttf"},
        {tundra::KOV_LANGUAGE_TH, "th", false, "fonts/NotoSansThai-Regular.ttf"},
        {tundra::KOV_LANGUAGE_ZH1, "zh-Hant", false, "fonts/NotoSansCJKtc-Regular.otf"},
        {tundra::KOV_LANGUAGE_RU, "ru", false, "fonts/NotoSans-Regular.ttf"},
        {KOV_LANGUAGE(99), "en", false, "fonts/Mplus1-Regular.otf"},
    };
    text_testing::UseSystemLanguage({"ja"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        KovLanguage::ChangeLang(c.choice);
        const platform::TextLocale& locale = platform::TextLocale::Current();
        EXPECT_EQ(locale.tag, c.tag);
        EXPECT_EQ(locale.rightToLeft, c.rightToLeft);
        ASSERT_FALSE(locale.fonts.empty());
        EXPECT_EQ(locale.fonts[0].regular, c.firstFont);
    }
    // Asking again for the language already in force draws no label again.
    const int generation = platform::TextLocale::Generation();
    KovLanguage::ChangeLang(KOV_LANGUAGE(99));
    EXPECT_EQ(platform::TextLocale::Generation(), generation);
}

// Every language can draw every script (its own first), and every font it names ships.
TEST_F(KovLanguageTest, EveryLanguageFallsBackOnEveryFont) {
    namespace fonts = tundra::KovLanguageFonts;
    for (int lang = 0; lang < KovLanguage::LANGUAGE_COUNT; ++lang) {
        const auto chain = fonts::Chain(KOV_LANGUAGE(lang));
        EXPECT_EQ(std::set<fonts::FONT_FAMILY>(chain.begin(), chain.end()).size(), size_t(fonts::FONT_FAMILY_COUNT))
            << KovLanguage::name[size_t(lang)];
    }
    for (const fonts::FamilyFiles& f : fonts::kFamilies) {
        for (std::string_view file : {f.regular, f.bold})
            EXPECT_TRUE(std::filesystem::exists(std::string(TUNDRA_BUILD_ASSETS) + "/fonts/" + std::string(file))) << file;
    }
}

}  // namespace
