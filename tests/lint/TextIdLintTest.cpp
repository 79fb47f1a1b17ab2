// Every text id that code or scene data names is a row of the main string table. A missing
// id shows as blank text, and only once the player gets to it; here it fails the tests.
// Story texts live in each story's own table, which the story compiler checks.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "TextIdUses.h"

namespace {

using namespace lint;

TEST(TextIdLint, EveryIdUsedInCodeOrSceneDataIsInTheMainTable) {
    const std::set<std::string> table = MainTableIds();
    ASSERT_FALSE(table.empty()) << "assets/strings/string.json has no rows";
    std::vector<std::string> unreadable;
    std::vector<Use> uses = CodeUses();
    for (Use& u : SceneUses(unreadable)) uses.push_back(std::move(u));
    EXPECT_TRUE(unreadable.empty()) << "not valid JSON: " << ::testing::PrintToString(unreadable);

    std::map<std::string, std::vector<std::string>> missing;  // id -> where it is used
    std::vector<std::string> unknownPrefixes;
    for (const Use& u : uses) {
        const IdFamily* family = FamilyOf(u.id);
        if (family && family->storyTable) continue;
        if (family && u.id == family->prefix) {
            for (const IdFamily& f : kFamilies) {  // a prefix may build more than one range
                if (f.prefix != u.id) continue;
                for (int n = f.first; n <= f.last; ++n) {
                    const std::string id = Numbered(f, n);
                    if (!table.count(id)) missing[id].push_back("built from \"" + u.id + "\" at " + u.where);
                }
            }
        } else if (!family && u.id.back() == '_') {
            unknownPrefixes.push_back(u.id + " at " + u.where);
        } else if (!table.count(u.id)) {
            missing[u.id].push_back(u.where);
        }
    }
    std::string report;
    for (auto& [id, where] : missing) {
        report += "\n  " + id + ":";
        for (auto& w : where) report += "\n    " + w;
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " text ids are not in assets/strings/string.json (a prefix "
                                 << "of built ids needs its row in kFamilies):" << report;
    EXPECT_TRUE(unknownPrefixes.empty()) << "ids are built from these prefixes; add their families to kFamilies: "
                                         << ::testing::PrintToString(unknownPrefixes);
}

}  // namespace
