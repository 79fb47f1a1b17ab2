/*
 * Tests opening of web addresses, the clipboard and the detection of the user's language, without
 * needing a desktop. Headless mode makes an accepted address visible through OpenedUrls, and
 * locale strings are checked both parsed singly and as a list of preferences. The opened
 * addresses, the language override and the environment belong to the whole process, so tests clear
 * or restore them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/core/Log.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Headless.h"
#include "platform/system/OpenUrl.h"
#include "platform/system/SystemLanguage.h"

using namespace platform;

namespace {

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetHeadless(true);
        // The list outlives a single test, so it is emptied before as well as after; the size
        // check of 1 relies on that.
        ClearOpenedUrls();
    }
    void TearDown() override { ClearOpenedUrls(); }
};

struct UrlCase {
    const char* name;
    std::string url;
    bool opened;
};

class OpenUrlTest : public HeadlessTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(OpenUrlTest, OnlyWebAddressesAreOpened) {
    const UrlCase& c = GetParam();
    Log::StartCapture();
    EXPECT_EQ(OpenUrl(c.url), c.opened);
    const std::string log = Log::StopCapture();
    if (c.opened) {
        ASSERT_EQ(OpenedUrls().size(), 1u);
        // The address is recorded as given: HttpsUpperCase keeps its capitals, query and fragment.
        EXPECT_EQ(OpenedUrls()[0], c.url);
        EXPECT_EQ(log, "");
    } else {
        EXPECT_TRUE(OpenedUrls().empty());
        // One line, whatever the address held.
        EXPECT_EQ(log.rfind("SYSTEM: refused to open", 0), 0u) << log;
        // The first newline must also be the last character, so a newline inside the address, as
        // in NewlineInside, did not split the message.
        EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
    }
}

// NulInside gives its length of 23: 17 characters, the NUL and ".evil". Without it the string
// would end at the NUL and look like an ordinary address.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenUrlTest,
    ::testing::Values(UrlCase{"Http", "http://example.com/news", true},
                      UrlCase{"HttpsUpperCase", "HTTPS://Example.com/app?id=7#top", true},
                      UrlCase{"Javascript", "javascript:alert(1)", false},
                      UrlCase{"File", "file:///etc/passwd", false},
                      UrlCase{"Ftp", "ftp://example.com", false},
                      UrlCase{"SpaceAfterScheme", "http:// evil", false},
                      UrlCase{"Empty", "", false},
                      UrlCase{"NoHost", "https:///path", false},
                      UrlCase{"SchemeOnly", "http://", false},
                      UrlCase{"NewlineInside", "https://example.com/\nSet-Cookie", false},
                      UrlCase{"NulInside", std::string("https://a.example\0.evil", 23), false},
                      UrlCase{"SchemeNotAtStart", " https://example.com", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessTest, ClipboardWithoutVideoKeepsItsOwnText) {
    Clipboard::SetText("ABCD-1234");
    EXPECT_EQ(Clipboard::GetText(), "ABCD-1234");
    // Empty text has to replace the earlier text, not be ignored.
    Clipboard::SetText("");
    EXPECT_EQ(Clipboard::GetText(), "");
}

struct LocaleCase {
    const char* input;
    // nullopt means that the input names no language, as with "C" and "POSIX".
    std::optional<LocaleCode> expected;
};

class LocaleParseTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleParseTest, ReadsLanguageAndCountry) {
    EXPECT_EQ(SystemLanguage::Parse(GetParam().input), GetParam().expected) << GetParam().input;
}

// Both "-" and "_" separate the parts, and anything from "." or "@" on is dropped: "pt_br.UTF-8"
// gives pt and BR, with the country in capitals. The third field is the script, so "zh_Hant"
// leaves the country empty. "e1-US" is rejected because of the digit in its language.
INSTANTIATE_TEST_SUITE_P(Cases, LocaleParseTest,
                         ::testing::Values(LocaleCase{"ja", LocaleCode{"ja", ""}},
                                           LocaleCase{"en-US", LocaleCode{"en", "US"}},
                                           LocaleCase{"pt_br.UTF-8", LocaleCode{"pt", "BR"}},
                                           LocaleCase{"de_DE@euro", LocaleCode{"de", "DE"}},
                                           LocaleCase{"zh-Hans-CN", LocaleCode{"zh", "CN", "Hans"}},
                                           LocaleCase{"zh_Hant", LocaleCode{"zh", "", "Hant"}},
                                           LocaleCase{"fil-PH", LocaleCode{"fil", "PH"}},
                                           LocaleCase{"C", std::nullopt},
                                           LocaleCase{"C.UTF-8", std::nullopt},
                                           LocaleCase{"POSIX", std::nullopt},
                                           LocaleCase{"", std::nullopt},
                                           LocaleCase{"e1-US", std::nullopt}));

std::vector<std::string> Tags(const std::vector<LocaleCode>& codes) {
    std::vector<std::string> tags;
    for (auto& c : codes) tags.push_back(c.Tag());
    return tags;
}

TEST(SystemLanguageTest, OverrideWinsAndDropsWhatIsNotALocale) {
    // Four entries become two: "en_US.UTF-8" turns into "en-US", "C" is dropped and the second
    // "ja" is a duplicate. The order is kept.
    SystemLanguage::SetOverride({"ja", "en_US.UTF-8", "C", "ja"});
    EXPECT_EQ(Tags(SystemLanguage::Preferred()), (std::vector<std::string>{"ja", "en-US"}));
    // An empty override still counts as one: the result is an empty list, not the languages of the
    // environment.
    SystemLanguage::SetOverride({});
    EXPECT_TRUE(SystemLanguage::Preferred().empty());
    SystemLanguage::ClearOverride();
}

TEST(SystemLanguageTest, FollowsTheEnvironmentWithoutAnOverride) {
    // An optional keeps an unset variable apart from an empty one, so each can be put back as it
    // was. The value is copied because changing the environment may invalidate the pointer from
    // getenv.
    std::optional<std::string> saved[4];
    const char* names[4] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    for (int i = 0; i < 4; ++i) {
        if (const char* v = std::getenv(names[i])) saved[i] = v;
        // LANG has the lowest priority of the four by convention, so the others must be gone for
        // it to take effect.
        unsetenv(names[i]);
    }
    setenv("LANG", "pt_BR.UTF-8", 1);
    // Read while the test environment is in place, but checked after the restore: a failing ASSERT
    // leaves the function at once and would otherwise skip it.
    const std::vector<std::string> tags = Tags(SystemLanguage::Preferred());
    for (int i = 0; i < 4; ++i) {
        if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
        else unsetenv(names[i]);
    }
    ASSERT_FALSE(tags.empty());
    EXPECT_EQ(tags[0], "pt-BR");
}

}  // namespace
