#pragma once
// Where the game names its text ids: string literals in the sources and strings in the
// scene and template files, and the id families the code builds from a prefix and
// digits. The text id lint checks that every one is a row of the main table; the layout
// lint finds the label each one is shown in.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameMainScene.h"

namespace lint {

namespace fs = std::filesystem;
using nlohmann::json;

inline const fs::path kRepo = fs::path(__FILE__).parent_path().parent_path().parent_path();
inline const std::regex kTextId("ST_[A-Z0-9_]+");

// Ids the code builds from a prefix and a fixed count of digits. A prefix in code needs
// its row here; the ids of the row's numbers must then all be in the table.
struct IdFamily {
    std::string_view prefix;
    int digits;
    int first, last;  // the numbers the code builds; first > last when the table itself decides
    bool storyTable;  // in each story's own table, not the main one
};

inline constexpr IdFamily kFamilies[] = {
    {"ST_INFO_", 3, 1, tundra::GameMainScene::ITEM_ID_MAX, false},  // one message per item; rooms' come from data
    {"ST_HELP", 3, 1, 0, false},                                     // the help list takes what the table has
    {"ST_HINT_", 3, 1, tundra::GameMainScene::kHintCount, false},    // one hint per room of the hint-room table
    {"ST_MENU0", 2, 11, 18, false},   // the menu's information captions (11..) and frame rates (15..18)
    {"ST_TITLE0", 2, 13, 17, false},  // the other-games panel's captions
    {"ST_TITLE0", 2, 20, 31, false},  // and its twelve game names
    {"ST_CREDIT00", 1, 1, 3, false},  // the credits scene's captions
    {"ST_ANSWER_INDEX_00", 1, 1, 3, false},  // the answer screen's tab captions
    // answer and hint labels: set number, "_", three digits; the content's labels decide
    // how many, and the answer tests check every one of them has its text
    {"ST_ANSWER", 1, 1, 0, false},
    {"ST_HINT", 1, 1, 0, false},
    {"ST_NAME", 4, 1, 0, true},                                      // speaker names
    {"ST_TEXT", 4, 1, 0, true},                                      // story messages
};

struct Use {
    std::string id;
    std::string where;
};

inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string Relative(const fs::path& path) { return fs::relative(path, kRepo).string(); }

// The string literals of a C++ source with their lines; comments and character literals
// are skipped, so ids quoted in comments as examples do not count.
inline std::vector<std::pair<std::string, int>> StringLiterals(const std::string& src) {
    std::vector<std::pair<std::string, int>> out;
    int line = 1;
    auto countLines = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && k < src.size(); ++k) line += src[k] == '\n';
    };
    auto isIdent = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    size_t i = 0;
    while (i < src.size()) {
        const char c = src[i];
        const char next = i + 1 < src.size() ? src[i + 1] : '\0';
        if (c == '/' && next == '/') {
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && next == '*') {
            const size_t end = std::min(src.find("*/", i + 2), src.size());
            countLines(i, end);
            i = end + 2;
        } else if (c == 'R' && next == '"' && (i == 0 || !isIdent(src[i - 1]) || std::strchr("8uUL", src[i - 1]))) {
            const size_t open = src.find('(', i + 2);
            if (open == std::string::npos) break;
            const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const size_t end = std::min(src.find(close, open), src.size());
            out.push_back({src.substr(open + 1, end - open - 1), line});
            countLines(i, end);
            i = end + close.size();
        } else if (c == '"' || (c == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(src[i - 1]))))) {
            size_t k = i + 1;
            while (k < src.size() && src[k] != c && src[k] != '\n') k += src[k] == '\\' ? 2 : 1;
            if (c == '"') out.push_back({src.substr(i + 1, k - i - 1), line});
            i = k + 1;
        } else {
            line += c == '\n';
            ++i;
        }
    }
    return out;
}

inline std::vector<Use> CodeUses() {
    std::vector<Use> uses;
    for (auto& e : fs::recursive_directory_iterator(kRepo / "src")) {
        const std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        for (auto& [literal, line] : StringLiterals(ReadText(e.path())))
            if (std::regex_match(literal, kTextId)) uses.push_back({literal, Relative(e.path()) + ":" + std::to_string(line)});
    }
    return uses;
}

inline void CollectStrings(const json& v, const std::string& pointer, const std::string& file, std::vector<Use>& uses) {
    if (v.is_string()) {
        if (std::regex_match(v.get_ref<const std::string&>(), kTextId)) uses.push_back({v.get<std::string>(), file + " " + pointer});
    } else if (v.is_array()) {
        for (size_t k = 0; k < v.size(); ++k) CollectStrings(v[k], pointer + "/" + std::to_string(k), file, uses);
    } else if (v.is_object()) {
        for (auto& [key, value] : v.items()) CollectStrings(value, pointer + "/" + key, file, uses);
    }
}

inline std::vector<Use> SceneUses(std::vector<std::string>& unreadable) {
    std::vector<Use> uses;
    for (const char* folder : {"assets/scenes", "assets/templates"}) {
        if (!fs::exists(kRepo / folder)) continue;
        for (auto& e : fs::recursive_directory_iterator(kRepo / folder)) {
            if (e.path().extension() != ".json") continue;
            const json doc = json::parse(ReadText(e.path()), nullptr, false);
            if (doc.is_discarded()) unreadable.push_back(Relative(e.path()));
            else CollectStrings(doc, "", Relative(e.path()), uses);
        }
    }
    return uses;
}

inline std::set<std::string> MainTableIds() {
    std::set<std::string> ids;
    const json table = json::parse(ReadText(kRepo / "assets/strings/string.json"), nullptr, false);
    if (!table.is_array()) return ids;
    for (size_t row = 1; row < table.size(); ++row)
        if (table[row].is_array() && !table[row].empty() && table[row][0].is_string()) ids.insert(table[row][0].get<std::string>());
    return ids;
}

// The family an id is the prefix of, or a member of (the prefix and exactly its digits).
inline const IdFamily* FamilyOf(std::string_view id) {
    for (const IdFamily& f : kFamilies) {
        if (!id.starts_with(f.prefix)) continue;
        const std::string_view rest = id.substr(f.prefix.size());
        if (rest.empty()) return &f;
        if (rest.size() == size_t(f.digits) && std::all_of(rest.begin(), rest.end(), ::isdigit)) return &f;
    }
    return nullptr;
}

inline std::string Numbered(const IdFamily& f, int n) {
    std::string digits = std::to_string(n);
    return std::string(f.prefix) + std::string(size_t(f.digits) - std::min(digits.size(), size_t(f.digits)), '0') + digits;
}

}  // namespace lint
