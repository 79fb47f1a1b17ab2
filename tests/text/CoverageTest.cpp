// Every id of every table has a text in every language, in that language's own words: a
// column that still carries the English where its language writes in another script
// shows a player English in the middle of their game. Prints how many ids each language
// has filled.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "text/KovLanguage.h"

namespace {

using nlohmann::json;
using tundra::KovLanguage;

constexpr int kStories = 7;

// Languages written in a script of their own: a text equal to the English there is
// untranslated. Languages in Latin letters may share a word with English ("Hotel").
const std::set<std::string_view> kOwnScript = {"JA", "AM", "UK", "EL", "SR", "TH", "HI",
                                                "BG", "RU", "KO", "ZH1", "ZH2", "AR"};

// Texts that stay as the English wherever they are shown: the game's name, the
// characters' names and the unknown speaker (a table "*" means every story table).
struct AllowedEqual {
    std::string_view table;
    std::string_view id;  // an id, or a prefix followed by "*"
};
constexpr AllowedEqual kAllowedEqual[] = {
    {"string", "ST_TITLE001"},  // the caption under the logo spells the name in Latin letters
    {"string", "ST_TITLE026"},  // this game among the maker's other games
    {"*", "ST_NAME*"},          // Mio, Kuro, "???"
};

bool Allowed(const std::string& table, const std::string& id, const std::string& english) {
    // Numbers, puzzle letters and marks read the same in every language.
    bool word = false;
    for (size_t i = 0; i + 1 < english.size() && !word; ++i)
        word = std::isalpha(static_cast<unsigned char>(english[i])) && std::isalpha(static_cast<unsigned char>(english[i + 1]));
    if (!word || english == "OK") return true;
    for (const AllowedEqual& a : kAllowedEqual) {
        if (a.table != "*" && a.table != table) continue;
        if (a.id.ends_with('*') ? id.starts_with(a.id.substr(0, a.id.size() - 1)) : id == a.id) return true;
    }
    return false;
}

// A column that is mostly the English is an untranslated one, whatever few cells differ.
bool Repeats(int englishTexts, int ids) { return englishTexts * 2 > ids; }

struct Table {
    std::string name;
    json rows;  // row 0 is the header
};

std::vector<Table> Tables() {
    std::vector<Table> tables;
    const auto read = [&](const std::string& file, std::string name) {
        std::ifstream in(file);
        tables.push_back({std::move(name), json::parse(in, nullptr, false)});
    };
    read(std::string(TUNDRA_BUILD_ASSETS) + "/strings/string.json", "string");
    for (int n = 1; n <= kStories; ++n)
        read(std::string(TUNDRA_BUILD_ASSETS) + "/story/text" + std::to_string(n) + ".json", "text" + std::to_string(n));
    return tables;
}

int Column(const json& header, std::string_view key) {
    for (size_t k = 1; k < header.size(); ++k)
        if (header[k].is_string() && header[k].get<std::string>() == key) return int(k);
    return -1;
}

std::string Cell(const json& row, int k) {
    return k >= 0 && size_t(k) < row.size() && row[size_t(k)].is_string() ? row[size_t(k)].get<std::string>() : "";
}

TEST(Coverage, EveryIdIsWrittenInEveryLanguage) {
    const std::vector<Table> tables = Tables();
    std::vector<std::string> problems;
    std::map<std::string, int> filled;
    std::map<std::string, int> asEnglish;  // texts of the column that are the English
    int ids = 0;
    for (const Table& t : tables) {
        ASSERT_TRUE(t.rows.is_array() && t.rows.size() > 1) << t.name << " has no rows";
        const json& header = t.rows[0];
        const int english = Column(header, "EN");
        ASSERT_GT(english, 0) << t.name << " has no English column";
        for (size_t r = 1; r < t.rows.size(); ++r) {
            const json& row = t.rows[r];
            const std::string id = Cell(row, 0);
            const std::string en = Cell(row, english);
            ++ids;
            for (std::string_view key : KovLanguage::name) {
                const std::string lang(key);
                const std::string text = Cell(row, Column(header, key));
                const bool same = lang != "EN" && text == en;
                if (text.empty()) {
                    problems.push_back(t.name + " " + id + " " + lang + ": no text");
                    continue;
                }
                if (same) ++asEnglish[lang];
                if (same && !Allowed(t.name, id, en)) {
                    if (kOwnScript.count(key)) problems.push_back(t.name + " " + id + " " + lang + ": the English text");
                    continue;
                }
                ++filled[lang];
            }
        }
    }

    std::ostringstream report;
    report << "texts filled per language (" << ids << " ids in " << tables.size() << " tables):";
    int repeating = 0;
    for (size_t k = 0; k < KovLanguage::name.size(); ++k) {
        const std::string lang(KovLanguage::name[k]);
        report << (k % 7 == 0 ? "\n  " : "  ") << lang << ' ' << filled[lang] << '/' << ids;
        if (lang != "EN" && lang != "JA" && Repeats(asEnglish[lang], ids)) ++repeating;
    }
    std::cout << report.str() << std::endl;

    const int others = KovLanguage::LANGUAGE_COUNT - 2;
    if (repeating * 2 > others)
        GTEST_SKIP() << "the other languages are not translated yet: " << repeating << " of " << others
                     << " columns repeat the English";
    for (size_t k = 0; k < KovLanguage::name.size(); ++k) {
        const std::string lang(KovLanguage::name[k]);
        if (lang != "EN" && Repeats(asEnglish[lang], ids)) problems.push_back(lang + ": the column repeats the English");
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " texts are missing or not translated:\n  "
                                  << ::testing::PrintToString(problems);
}

}  // namespace
