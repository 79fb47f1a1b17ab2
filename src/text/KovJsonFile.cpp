/*
 * Turns a JSON array of rows into columns of text that can be looked up by language key and id.
 * The text comes either from a background load that IsReadEnd polls or directly through FromText,
 * and both paths end in Parse, which fills m_data and m_keys. The getters read only those two
 * members, so before a successful parse they return no value or empty results. Parse must run at
 * most once per object, because it appends to m_keys.
 */
#include "text/KovJsonFile.h"

#include "platform/assets/AssetLoader.h"
#include "platform/core/Log.h"
#include "text/KovLanguage.h"

namespace tundra {
namespace {
constexpr std::string_view kTag = "TEXT";
}

KovJsonFile::KovJsonFile(std::string fileName) : m_fileName(std::move(fileName)) {
    // Nothing is parsed here: the table appears only once someone polls IsReadEnd after the load
    // is done.
    m_handle = platform::AssetLoader::Instance().LoadTextAsync(m_fileName);
}

KovJsonFile::KovJsonFile(std::string fileName, Read) : m_fileName(std::move(fileName)) {}

KovJsonFile::~KovJsonFile() = default;

std::unique_ptr<KovJsonFile> KovJsonFile::FromText(std::string fileName, std::string_view text) {
    // The Read tag selects the constructor that starts no load; being private, it is out of reach
    // of make_unique, hence the plain new.
    std::unique_ptr<KovJsonFile> file(new KovJsonFile(std::move(fileName), Read{}));
    file->Parse(text);
    // Set even when Parse rejected the text, just as a failed load also counts as finished.
    file->m_end = true;
    return file;
}

bool KovJsonFile::IsReadEnd() {
    if (!m_end && m_handle && m_handle->IsDone()) {
        // The loader has already logged a missing or unreadable asset.
        if (m_handle->Succeeded()) Parse(m_handle->Text());
        // Dropping the handle and setting m_end keep later polls from parsing again, which would
        // double the keys.
        m_handle.reset();
        m_end = true;
    }
    return m_end;
}

void KovJsonFile::Parse(std::string_view text) {
    std::string error;
    platform::Json root = platform::Json::Parse(text, &error);
    if (!root.IsValid()) {
        platform::Log::Once(kTag, "string table \"" + m_fileName + "\" is not JSON: " + error);
        return;
    }
    if (!root.IsArray()) {
        platform::Log::Once(kTag, "string table \"" + m_fileName + "\" is not an array of rows");
        return;
    }
    // Assigned only after both checks, so a valid m_data is always an array; the early returns
    // leave it invalid.
    m_data = root;
    const platform::Json header = m_data.At(0);
    // Header cell k lands in m_keys[k - 1]. A damaged cell still takes its place as an empty key,
    // or later keys would point one column too far left.
    for (size_t k = 1; k < header.Size(); ++k) m_keys.push_back(header.At(k).AsString());
    ReportDamage();
}

// One line for the whole file: the first problem and how many more there are.
void KovJsonFile::ReportDamage() const {
    std::string first;
    size_t count = 0;
    auto problem = [&](const std::string& what) {
        // Only the first problem keeps its text, the rest are just counted: three problems log the
        // first "and 2 more problems".
        if (count++ == 0) first = what;
    };
    const platform::Json header = m_data.At(0);
    if (!header.IsArray()) {
        problem("no header row");
    } else {
        for (size_t k = 1; k < header.Size(); ++k)
            if (!header.At(k).IsString()) problem("header cell " + std::to_string(k) + " is not a string");
    }
    const size_t cells = header.Size();
    for (size_t r = 1; r < m_data.Size(); ++r) {
        const platform::Json row = m_data.At(r);
        const std::string at = "row " + std::to_string(r);
        if (!row.IsArray()) {
            problem(at + " is not an array");
            continue;
        }
        if (row.Size() != cells)
            problem(at + " has " + std::to_string(row.Size()) + " cells, the header " + std::to_string(cells));
        for (size_t k = 0; k < row.Size(); ++k)
            if (!row.At(k).IsString()) problem(at + " cell " + std::to_string(k) + " is not a string");
    }
    if (count == 0) return;
    std::string message = "string table \"" + m_fileName + "\": " + first;
    if (count > 1) message += " (and " + std::to_string(count - 1) + " more problems)";
    platform::Log::Once(kTag, message);
}

// The guard keeps an empty array from wrapping 0 - 1 to a huge unsigned count.
size_t KovJsonFile::RowCount() const { return m_data.Size() > 1 ? m_data.Size() - 1 : 0; }

std::optional<size_t> KovJsonFile::Column(std::string_view key) const {
    // With the header ["", "JA", "EN"], "EN" sits at m_keys[1] and gives column 2. The result is
    // never 0, so the id column cannot be taken for a language.
    for (size_t k = 0; k < m_keys.size(); ++k)
        if (m_keys[k] == key) return k + 1;
    return std::nullopt;
}

KovJsonFile::StringArray KovJsonFile::CellsOfColumn(size_t column) const {
    StringArray cells;
    const size_t rows = RowCount();
    cells.reserve(rows);
    for (size_t r = 1; r <= rows; ++r) cells.push_back(m_data.At(r).At(column).AsString());
    return cells;
}

std::optional<KovJsonFile::StringArray> KovJsonFile::GetKeyArray() const {
    if (!m_data.IsValid()) return std::nullopt;
    return m_keys;
}

std::optional<KovJsonFile::StringArray> KovJsonFile::GetIdArray() const {
    if (!m_data.IsValid()) return std::nullopt;
    return CellsOfColumn(0);
}

std::optional<KovJsonFile::StringArray> KovJsonFile::GetDataArray(std::string_view key) const {
    if (!m_data.IsValid()) return std::nullopt;
    const auto column = Column(key);
    if (!column) return std::nullopt;
    return CellsOfColumn(*column);
}

std::string KovJsonFile::GetDataOne(std::string_view key, std::string_view id) const {
    if (!m_data.IsValid()) return {};
    const auto column = Column(key);
    if (!column) return {};
    for (size_t r = 1; r <= RowCount(); ++r) {
        const platform::Json row = m_data.At(r);
        const platform::Json cell = row.At(0);
        // The type check stops a damaged id, which would read as an empty string, from matching an
        // empty id.
        if (cell.IsString() && cell.AsString() == id) return row.At(*column).AsString();
    }
    return {};
}

KovJsonFile::StringArray KovJsonFile::GetLanguageColumn(std::string_view key) const {
    if (!m_data.IsValid()) return {};
    // The fallback works on whole columns: an empty cell in an existing column stays empty and is
    // not filled from English.
    if (auto texts = GetDataArray(key)) return std::move(*texts);
    const std::string_view english = KovLanguage::name[KovLanguage::KOV_LANGUAGE_EN];
    platform::Log::Once(kTag, "string table \"" + m_fileName + "\" has no column \"" + std::string(key) +
                                  "\"; its texts are read from \"" + std::string(english) + "\"");
    if (auto texts = GetDataArray(english)) return std::move(*texts);
    return StringArray(RowCount());
}

}  // namespace tundra
