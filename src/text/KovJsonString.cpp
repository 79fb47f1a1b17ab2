/*
 * Builds a list of id and text pairs from the table its base class loads. Callers poll IsInit,
 * which waits for the read and then runs Build once; until then GetStringData finds nothing.
 */
#include "text/KovJsonString.h"

#include <algorithm>

#include "text/KovLanguage.h"

namespace tundra {

KovJsonString::KovJsonString(std::string fileName, KovJsonStringIndexCheck func)
    : KovJsonFile(std::move(fileName)), m_func(std::move(func)) {}

bool KovJsonString::IsInit() {
    if (m_initEnd) return true;
    if (!IsReadEnd()) return false;
    Build();
    // Set after a failed load too: the list is then empty, and callers stop waiting.
    m_initEnd = true;
    return true;
}

void KovJsonString::Build() {
    std::vector<std::string> ids = GetIdArray().value_or(std::vector<std::string>{});
    std::vector<std::string> texts = GetLanguageColumn(KovLanguage::GetLanguageName());
    const size_t rows = std::min(ids.size(), texts.size());
    m_stringData.clear();
    m_stringData.reserve(rows);
    for (size_t i = 0; i < rows; ++i) {
        // The filter may look at any row, so the columns stay whole while it runs.
        if (m_func) {
            if (m_func(ids, texts, int(i))) continue;
            m_stringData.push_back({ids[i], texts[i]});
        } else {
            // With no filter to read the columns again, the strings can be moved out.
            m_stringData.push_back({std::move(ids[i]), std::move(texts[i])});
        }
    }
}

std::string KovJsonString::GetStringData(std::string_view id) const {
    // Build keeps duplicate ids, so the earliest row wins.
    for (const StringData& entry : m_stringData)
        if (entry.id == id) return entry.data;
    return {};
}

}  // namespace tundra
