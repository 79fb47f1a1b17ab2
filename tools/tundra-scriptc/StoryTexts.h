#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/KovLanguage.h"

namespace tundra {

// The column keys of a string table, in column order: the game's language names.
inline constexpr const auto& kTableLanguages = KovLanguage::name;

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
