#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/KovScriptRecords.h"

namespace tundra {

// A script's speaker names and message texts, by number.
struct KovScriptStringTables {
    std::vector<StringIdData> names;
    std::vector<StringIdData> texts;
};

// Turns a script's string table into the numbered names and texts its commands use:
// ids beginning "ST_NAME" are names, "ST_TEXT" texts, and the number is the id's last
// four characters ("ST_TEXT_0007" is text 7).
class KovScriptStrings {
public:
    // ids and texts are the table's id column and its column in the language in force,
    // row for row; a row without a text cell gets the empty text. A name or text id whose
    // last four characters are not a decimal number is skipped and logged once.
    static KovScriptStringTables Build(std::span<const std::string> ids,
                                       std::span<const std::string> texts,
                                       std::string_view tableName);
    // The number of a name or text id, or nothing when its last four characters are not
    // four decimal digits.
    static std::optional<int32_t> IdNumber(std::string_view id);
    // The text of the first entry with this number; empty when there is none.
    static const std::string& Find(std::span<const StringIdData> list, int32_t id);
};

}  // namespace tundra
