/*
 * Sorts string table rows into speaker names and message texts by id prefix, and looks entries up
 * by number with a linear scan.
 */
#include "script/KovScriptStrings.h"

#include "platform/core/Log.h"

namespace tundra {

std::optional<int32_t> KovScriptStrings::IdNumber(std::string_view id) {
    if (id.size() < 4) return std::nullopt;
    int32_t number = 0;
    // "ST_TEXT_0012" runs through 0, 0, 1 and 12; four digits end at 9999 at most, so the sum
    // cannot overflow.
    for (char c : id.substr(id.size() - 4)) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

KovScriptStringTables KovScriptStrings::Build(std::span<const std::string> ids,
                                              std::span<const std::string> texts,
                                              std::string_view tableName) {
    KovScriptStringTables tables;
    for (size_t i = 0; i < ids.size(); ++i) {
        const std::string& id = ids[i];
        std::vector<StringIdData>* list = nullptr;
        if (id.starts_with("ST_NAME")) list = &tables.names;
        else if (id.starts_with("ST_TEXT")) list = &tables.texts;
        else continue;
        const std::optional<int32_t> number = IdNumber(id);
        if (!number) {
            platform::Log::Once("SCRIPT", std::string(tableName) + ": id \"" + id +
                                              "\" does not end in a four-digit number; skipped");
            continue;
        }
        // Duplicate numbers are all kept, and Find then answers with the earliest row.
        list->push_back({*number, i < texts.size() ? texts[i] : std::string()});
    }
    return tables;
}

const std::string& KovScriptStrings::Find(std::span<const StringIdData> list, int32_t id) {
    // Static, so the reference returned on a miss stays valid; a hit refers into the caller's list
    // and lasts only as long as that entry.
    static const std::string empty;
    for (const StringIdData& entry : list)
        if (entry.id == id) return entry.text;
    return empty;
}

}  // namespace tundra
