// The answer screen walked along both playthroughs as the house's design lays them down
// (the walkthrough data the whole-game runs play): after every milestone the flags of the
// way so far are set, the screen is opened from the menu, and the entry it shows must be
// the one that answers the next step still to do, and its answer tab must name what that
// step takes, uses up or finds, in the player's language.
#include "AnswerRig.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <set>

#include "e2e/Walkthrough.h"

namespace answer_test {
namespace {

using walkthrough::Milestone;

// Which walkthrough rows each entry answers, entry by entry. The first row of each (a story
// that plays by itself) needs no answer.
struct Playthrough {
    const char* name;
    bool cleared;
    const std::vector<Milestone>& (*walk)();
    std::vector<std::vector<int>> rows;
};

const Playthrough kPlaythroughs[] = {
    {"first",
     false,
     walkthrough::FirstPlaythrough,
     {{2}, {3}, {4, 5}, {6, 7, 8}, {9, 10, 12}, {13}, {14, 15, 16}, {11}, {17, 18, 19, 20}, {21}, {22, 24}, {23},
      {25, 26, 27}, {29, 30, 31}, {28}, {32, 33, 34, 35}}},
    {"second",
     true,
     walkthrough::SecondPlaythrough,
     {{3}, {4}, {6}, {7}, {8}, {9}, {10}, {11}, {2, 5, 12, 13}}},
};

constexpr int kNever = std::numeric_limits<int>::max();

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The items a row takes or gives up, and the card when it finds one.
std::set<int> Changed(const Milestone* before, const Milestone& row) {
    const std::vector<int> none;
    const std::vector<int>& was = before ? before->items : none;
    std::set<int> changed;
    for (int item : row.items)
        if (std::find(was.begin(), was.end(), item) == was.end()) changed.insert(item);
    for (int item : was)
        if (std::find(row.items.begin(), row.items.end(), item) == row.items.end()) changed.insert(item);
    if (before && row.cards > before->cards) changed.insert(walkthrough::CARD);
    return changed;
}

class AnswerWalkthroughTest : public AnswerRig, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { Start(GetParam()); }
};

TEST_P(AnswerWalkthroughTest, EachPointOpensTheEntryOfTheNextStep) {
    for (const Playthrough& p : kPlaythroughs) {
        SCOPED_TRACE(std::string(p.name) + " playthrough");
        const std::vector<Milestone>& walk = p.walk();

        // Every row after the first is answered by exactly one entry; the row that ends an
        // entry is where its milestone is passed (the last entry is never passed).
        std::map<int, int> entryOfRow;
        std::vector<int> passedAt;
        for (size_t e = 0; e < p.rows.size(); ++e) {
            for (int row : p.rows[e]) EXPECT_TRUE(entryOfRow.emplace(row, int(e)).second) << "row " << row << " twice";
            passedAt.push_back(e + 1 == p.rows.size() ? kNever : *std::max_element(p.rows[e].begin(), p.rows[e].end()));
        }
        for (size_t i = 1; i < walk.size(); ++i)
            EXPECT_TRUE(entryOfRow.count(walk[i].no)) << "no entry answers row " << walk[i].no << ", " << walk[i].what;
        EXPECT_EQ(entryOfRow.size(), walk.size() - 1) << "the entries name rows the walkthrough does not have";

        if (p.cleared) {
            ASSERT_NO_FATAL_FAILURE(UnloadGame());
        }
        ASSERT_NO_FATAL_FAILURE(LoadGame(p.cleared ? std::vector<FLAG>{GlobalData::FLAG_ID_CLEAR} : std::vector<FLAG>{}));
        ASSERT_EQ(m_sub->EntryCount(), int(p.rows.size()));

        std::vector<FLAG> done;
        for (size_t k = 0; k + 1 < walk.size(); ++k) {
            const Milestone& now = walk[k];
            SCOPED_TRACE("after row " + std::to_string(now.no) + ", " + now.what);
            for (FLAG f : now.set)
                if (f != GlobalData::FLAG_ID_CLEAR) done.push_back(f);
            SetOnly(done);
            ASSERT_NO_FATAL_FAILURE(OpenAnswers());
            const int shown = ShownEntry();
            int expected = 0;
            while (passedAt[size_t(expected)] <= now.no) ++expected;
            EXPECT_EQ(shown, expected);
            CloseAnswers();
        }

        // What each entry's answer must name: everything its rows take, use up or find.
        for (size_t e = 0; e < p.rows.size(); ++e) {
            const std::string answer = TabText(int(e), 2);
            for (int row : p.rows[e]) {
                const auto at = std::find_if(walk.begin(), walk.end(), [&](const Milestone& m) { return m.no == row; });
                ASSERT_NE(at, walk.end());
                for (int item : Changed(at == walk.begin() ? nullptr : &*(at - 1), *at)) {
                    const std::string name = ItemName(item);
                    ASSERT_FALSE(name.empty()) << "item " << item;
                    EXPECT_NE(Lower(answer).find(Lower(name)), std::string::npos)
                        << "entry " << e << " answers row " << row << " (" << at->what << ") but does not name "
                        << name << ":\n"
                        << answer;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, AnswerWalkthroughTest, ::testing::Values("ja-JP", "en-US"),
                         [](const auto& info) { return std::string(info.param).substr(0, 2); });

}  // namespace
}  // namespace answer_test
