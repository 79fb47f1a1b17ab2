#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tundra {

// The column keys of a string table, in column order. Must match the game's language
// names exactly ("NL " keeps its space).
inline constexpr std::array<std::string_view, 42> kTableLanguages = {
    "JA", "AF", "AM", "IT", "ID_IN", "UK", "ET", "NL ", "CA", "EL", "HR", "SV", "ZU", "ES",
    "SK", "SL", "SW", "SR", "TH", "CS", "DA", "DE", "TR", "NO", "HU", "HI", "FIL", "FI",
    "FR", "BG", "PL", "PT", "MS", "LV", "LT", "RO", "RU", "EN", "KO", "ZH1", "ZH2", "AR",
};

// The texts of one story, read from its companion file:
//   {"names": {"haru": {"ja": "ハル", "en": "Haru"}},
//    "texts": {"T0001": {"ja": "…", "en": "…", "fr": "…"}, "door": {…}}}
// Keys "N" / "T" + four digits keep that number; other keys take the lowest free numbers
// in file order. Every entry needs "ja" and "en"; other languages fall back to English.
class StoryTexts {
public:
    struct Entry {
        std::string key;
        int32_t number = 0;
        int line = 0;
        std::array<std::string, kTableLanguages.size()> columns;
    };

    // Errors are "file:line: what is wrong" and are appended to `errors`.
    static StoryTexts Parse(std::string_view text, const std::string& fileName,
                            std::vector<std::string>& errors);
    // A story without a companion file has no texts.
    static StoryTexts Empty(const std::string& fileName);

    const std::string& FileName() const { return m_fileName; }
    std::optional<int32_t> NameNumber(std::string_view key) const;
    std::optional<int32_t> TextNumber(std::string_view key) const;
    bool HasName(int32_t number) const;
    bool HasText(int32_t number) const;
    // The string table: header row, then "ST_NAME" rows and "ST_TEXT" rows by number.
    std::string TableJson() const;

    static std::string NameId(int32_t number);  // "ST_NAME0001"
    static std::string TextId(int32_t number);  // "ST_TEXT0001"

private:
    std::string m_fileName;
    std::vector<Entry> m_names;
    std::vector<Entry> m_texts;
};

}  // namespace tundra
