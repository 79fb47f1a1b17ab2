// The string tables: any text gives a table or none, and every lookup stays inside it,
// each column one cell per id.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Log.h"
#include "text/KovJsonFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (platform::Log::SetQuiet(true), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto table = tundra::KovJsonFile::FromText("fuzz.json", text);
    const auto ids = table->GetIdArray();
    const auto keys = table->GetKeyArray();
    if (!ids || !keys) return 0;
    for (const std::string& key : *keys) {
        const auto column = table->GetDataArray(key);
        if (!column || column->size() != ids->size()) __builtin_trap();
        if (!ids->empty()) (void)table->GetDataOne(key, ids->front());
    }
    if (table->GetLanguageColumn("EN").size() != ids->size()) __builtin_trap();
    if (table->GetLanguageColumn("no such language").size() != ids->size()) __builtin_trap();
    return 0;
}
