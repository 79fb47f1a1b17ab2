/*
 * Turns a folder's catalog.json into a lookup table from address to file. Read fetches the bytes
 * and Parse checks them in steps: the document, the "addresses" object, then its entries. A bad
 * entry is skipped with a line in m_problems, while a fault in the document or in "addresses"
 * itself leaves the table empty. Later lookups work on the table alone and do not touch the disk.
 */
#include "platform/system/FileIO.h"
#include "platform/assets/AssetCatalog.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

// Every file of the build lives inside its asset folder; a path that climbs out of it is
// a content mistake, not something to follow.
bool InsideFolder(const std::string& file) {
    if (file.empty() || file.front() == '/' || file.front() == '\\') return false;
    size_t start = 0;
    // Parts between separators are compared whole, so "a/../b" is refused at its second part while
    // "a..b" passes. The last part ends at size(), which makes start size() + 1 and ends the loop.
    while (start <= file.size()) {
        const size_t end = std::min(file.find_first_of("/\\", start), file.size());
        if (file.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

AssetCatalog AssetCatalog::Read(const std::string& dir) {
    const std::string path = dir + "/catalog.json";
    const auto bytes = FileIO::ReadWholeFile(path);
    if (!bytes) {
        AssetCatalog c;
        // The folder is kept even here: AssetLoader::Catalog compares it with the asset root and
        // would otherwise read again at every call.
        c.m_dir = dir;
        c.m_problems.push_back(path + ": no catalog");
        return c;
    }
    return Parse(std::string(bytes->begin(), bytes->end()), dir);
}

AssetCatalog AssetCatalog::Parse(std::string_view text, const std::string& dir) {
    using nlohmann::json;
    AssetCatalog c;
    c.m_dir = dir;
    const std::string label = dir + "/catalog.json";
    // With exceptions turned off, broken text comes back as a discarded value instead of throwing.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        c.m_problems.push_back(label + ": not a JSON object");
        return c;
    }
    // An unknown key is reported but does not stop the reading.
    for (auto& [key, _] : doc.items())
        if (key != "addresses") c.m_problems.push_back(label + ": unknown key \"" + key + "\"");
    const auto it = doc.find("addresses");
    if (it == doc.end() || !it->is_object()) {
        c.m_problems.push_back(label + ": \"addresses\" must be an object");
        return c;
    }
    for (auto& [address, file] : it->items()) {
        if (!file.is_string()) {
            c.m_problems.push_back(label + ": \"" + address + "\" must name a file");
            continue;
        }
        std::string relative = file.get<std::string>();
        if (!InsideFolder(relative)) {
            c.m_problems.push_back(label + ": \"" + address + "\": \"" + relative +
                                   "\" is not a path inside the asset folder");
            continue;
        }
        c.m_files.emplace(address, std::move(relative));
    }
    return c;
}

std::optional<std::string> AssetCatalog::RelativeFile(std::string_view address) const {
    const auto it = m_files.find(address);
    if (it == m_files.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> AssetCatalog::FullPath(std::string_view address) const {
    const auto it = m_files.find(address);
    if (it == m_files.end()) return std::nullopt;
    return m_dir + "/" + it->second;
}

std::vector<std::string> AssetCatalog::Addresses() const {
    std::vector<std::string> out;
    out.reserve(m_files.size());
    for (auto& [address, _] : m_files) out.push_back(address);
    return out;
}

}  // namespace platform
