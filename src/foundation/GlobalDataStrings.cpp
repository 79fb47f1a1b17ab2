// The string members of GlobalData: the main table and its two lists.
#include <algorithm>
#include <optional>

#include "foundation/GlobalData.h"
#include "platform/core/Log.h"
#include "text/KovJsonFile.h"
#include "text/KovLanguage.h"

namespace tundra {
namespace {

constexpr std::string_view kHelpPrefix = "ST_HELP";
constexpr size_t kHelpDigits = 3;

// "ST_HELP012" -> 12: exactly the three characters after the prefix, all digits.
std::optional<int> HelpNumber(std::string_view id) {
    const std::string_view digits = id.substr(kHelpPrefix.size(), kHelpDigits);
    if (digits.size() != kHelpDigits) return std::nullopt;
    int number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

}  // namespace

std::unique_ptr<KovJsonFile> GlobalData::g_stringDataFile;
std::unique_ptr<KovJsonFile> GlobalData::g_stringDataFileTaihi;
std::vector<GlobalData::StringData> GlobalData::g_stringData;
std::vector<GlobalData::StringData> GlobalData::g_helpStringData;

void GlobalData::Init() {
    g_stringData.clear();
    g_helpStringData.clear();
    g_stringDataFileTaihi.reset();
    g_stringDataFile = std::make_unique<KovJsonFile>("string");
}

bool GlobalData::IsLoad() {
    // A table that read as empty still counts as built: boot must not wait for ever
    // on a missing file, and a later caller must not see the load go back to false.
    if (!g_stringData.empty() || g_stringDataFileTaihi) return true;
    if (!g_stringDataFile || !g_stringDataFile->IsReadEnd()) return false;
    g_stringDataFileTaihi = std::move(g_stringDataFile);
    BuildStringLists(*g_stringDataFileTaihi);
    return true;
}

void GlobalData::ChangeLanguage(KOV_LANGUAGE lang) {
    SetLangChange(lang);
    KovLanguage::ChangeLang(lang);
    if (g_stringDataFileTaihi) BuildStringLists(*g_stringDataFileTaihi);
}

void GlobalData::BuildStringLists(const KovJsonFile& file) {
    std::vector<std::string> ids = file.GetIdArray().value_or(std::vector<std::string>{});
    std::vector<std::string> texts = file.GetLanguageColumn(KovLanguage::GetLanguageName());
    const size_t rows = std::min(ids.size(), texts.size());
    g_stringData.clear();
    g_helpStringData.clear();
    g_stringData.reserve(rows);
    for (size_t i = 0; i < rows; ++i) {
        if (!ids[i].starts_with(kHelpPrefix)) {
            g_stringData.push_back({std::move(ids[i]), std::move(texts[i])});
            continue;
        }
        if (const auto number = HelpNumber(ids[i])) {
            g_helpStringData.push_back({*number, std::move(texts[i])});
        } else {
            platform::Log::Once("TEXT", "string table \"" + file.FileName() + "\": help id \"" + ids[i] +
                                            "\" has no three-digit number; left out");
        }
    }
}

std::string GlobalData::GetStringData(std::string_view id) {
    for (const StringData& entry : g_stringData) {
        const std::string* key = std::get_if<std::string>(&entry.id);
        if (key && *key == id) return entry.data;
    }
    // A missing id shows as blank text on screen; say which once, so a typo in code or
    // scene data is found. Before the table is built its absence is logged by the loader.
    if (g_stringDataFileTaihi && !id.empty())
        platform::Log::Once("TEXT", "no text for the id \"" + std::string(id) + "\" in the string table");
    return {};
}

std::string GlobalData::GetHelpStringData(int id) {
    for (const StringData& entry : g_helpStringData) {
        const int* key = std::get_if<int>(&entry.id);
        if (key && *key == id) return entry.data;
    }
    return {};
}

}  // namespace tundra
