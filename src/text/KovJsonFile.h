#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Json.h"

namespace platform {
class AssetHandle;
}

namespace tundra {

// One string table file: a JSON array of rows, row 0 the header of language keys
// (cell 0 ignored), every further row an id and its text in each language. Loaded by
// address in the background; IsReadEnd turns true on a later frame, with the table or,
// when the file is missing or broken, with none.
//
// Damaged tables are reported once in the log and read as missing data: a cell that
// is absent or not a string reads as the empty string, so every column has exactly one
// cell per row and lookups never leave the table.
class KovJsonFile {
public:
    using StringArray = std::vector<std::string>;

    explicit KovJsonFile(std::string fileName);
    virtual ~KovJsonFile();
    KovJsonFile(const KovJsonFile&) = delete;
    KovJsonFile& operator=(const KovJsonFile&) = delete;

    // A table that is already read, from text in memory (tools, tests, benchmarks).
    // fileName only names it in log lines.
    static std::unique_ptr<KovJsonFile> FromText(std::string fileName, std::string_view text);

    // Polls the load; true once it has finished, successfully or not.
    bool IsReadEnd();

    // Header cells 1, 2, ...; none without a table.
    std::optional<StringArray> GetKeyArray() const;
    // Cell 0 of every row after the header; none without a table.
    std::optional<StringArray> GetIdArray() const;
    // The column of the first header cell equal to key, one cell per row after the
    // header; none without a table or without such a column.
    std::optional<StringArray> GetDataArray(std::string_view key) const;
    // The cell in column key of the first row whose id is id; empty when any is missing.
    std::string GetDataOne(std::string_view key, std::string_view id) const;

    // The texts of one language for the list builders: its column, else the English
    // column, else one empty text per row, so that the result always lines up with
    // GetIdArray. A missing column is reported once.
    StringArray GetLanguageColumn(std::string_view key) const;

    const std::string& FileName() const { return m_fileName; }

protected:
    bool m_end = false;
    platform::Json m_data;  // the root array; invalid (none) until read and after a failure

private:
    struct Read {};
    KovJsonFile(std::string fileName, Read);
    void Parse(std::string_view text);
    void ReportDamage() const;
    // Index of the header cell that holds key, or none.
    std::optional<size_t> Column(std::string_view key) const;
    size_t RowCount() const;  // rows after the header
    StringArray CellsOfColumn(size_t column) const;

    std::string m_fileName;
    std::shared_ptr<platform::AssetHandle> m_handle;
    StringArray m_keys;  // header cells 1.., kept apart so a column is found without the tree
};

}  // namespace tundra
