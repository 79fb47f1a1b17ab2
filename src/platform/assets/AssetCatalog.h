#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The address -> file table of one asset folder, read from its catalog.json:
//   {"addresses": {"string": "strings/string.json", "adv1": "story/adv1.bin"}}
// Files are relative to the folder. Entries that cannot be used are left out of the
// table and kept as problems for the content lint.
class AssetCatalog {
public:
    // Reads dir/catalog.json; a missing or malformed catalog gives an empty table.
    static AssetCatalog Read(const std::string& dir);
    static AssetCatalog Parse(std::string_view text, const std::string& dir);

    const std::string& Dir() const { return m_dir; }
    bool Has(std::string_view address) const { return m_files.find(address) != m_files.end(); }
    // The file relative to Dir(), or nothing for an unknown address.
    std::optional<std::string> RelativeFile(std::string_view address) const;
    // Dir() + "/" + the relative file.
    std::optional<std::string> FullPath(std::string_view address) const;
    std::vector<std::string> Addresses() const;
    size_t Size() const { return m_files.size(); }

    // Problems met while reading (the catalog itself, entries that were left out).
    const std::vector<std::string>& Problems() const { return m_problems; }

private:
    std::string m_dir;
    std::map<std::string, std::string, std::less<>> m_files;
    std::vector<std::string> m_problems;
};

}  // namespace platform
