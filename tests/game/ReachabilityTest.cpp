// No dead ends: the views the rest of the first playthrough needs stay reachable from where
// the player stands, at every milestone of the walkthrough. The house is walked as a graph:
// the arrows of the view files, and the spots that lead to closer views, each with the
// flags it needs and the flags after which its room leaves it alone (a tap on a spot left
// alone does nothing, and flags are never cleared, so such a way is gone for good).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/Walkthrough.h"
#include "foundation/GlobalData.h"

namespace {

using nlohmann::json;
using tundra::GlobalData;
using FLAG_ID = GlobalData::FLAG_ID;
using enum GlobalData::FLAG_ID;
using Flags = std::vector<FLAG_ID>;

constexpr int kLastView = 87;
constexpr int kLeft = -1, kRight = -2, kBack = -3;  // arrows, in the place of a spot number

// A way from one view to another. It exists once every flag of `when` is set and until
// every flag of `done` is set (an empty `done` never ends it).
struct Way {
    int view;
    int spot;
    int to;
    Flags when;
    Flags done;
};

// The first playthrough's spots, as the room classes answer them.
const std::vector<Way> kSpots = {
    {1, 0, 3, {}, {}},
    {1, 1, 2, {}, {FLAG_ID_BG068_CLEAR}},
    {1, 2, 11, {}, {FLAG_ID_BG016_ITEM_LEFT, FLAG_ID_BG016_ITEM_RIGHT}},
    {3, 0, 5, {}, {}},
    {3, 1, 4, {}, {FLAG_ID_BG065_CLEAR}},
    {3, 2, 6, {}, {FLAG_ID_BG071_CLEAR, FLAG_ID_BG072_CLEAR}},
    {5, 0, 9, {}, {FLAG_ID_BG009_ITEM_LEFT_DOWN}},
    {5, 2, 10, {}, {FLAG_ID_BG074_CLEAR}},
    {6, 0, 7, {FLAG_ID_BG006_SET_ITEM}, {FLAG_ID_BG071_CLEAR}},
    {6, 1, 8, {}, {FLAG_ID_BG006_CLEAR}},
    {6, 1, 48, {FLAG_ID_BG006_CLEAR}, {FLAG_ID_BG071_CLEAR, FLAG_ID_BG072_CLEAR}},
    {9, 0, 61, {}, {FLAG_ID_BG061_CLEAR}},
    {9, 1, 62, {}, {FLAG_ID_BG062_CLEAR}},
    {9, 2, 63, {}, {FLAG_ID_BG063_CLEAR}},
    {9, 3, 64, {}, {FLAG_ID_BG064_CLEAR}},
    {9, 4, 65, {}, {FLAG_ID_BG065_CLEAR}},
    {9, 5, 66, {}, {FLAG_ID_BG066_CLEAR}},
    {9, 6, 67, {}, {FLAG_ID_BG067_CLEAR}},
    {11, 0, 12, {}, {FLAG_ID_BG012_ITEM_LEFT, FLAG_ID_BG012_ITEM_CENTER, FLAG_ID_BG012_ITEM_RIGHT}},
    {11, 1, 13, {}, {FLAG_ID_BG011_CLEAR}},
    {11, 1, 14, {FLAG_ID_BG011_CLEAR}, {FLAG_ID_BG016_ITEM_LEFT, FLAG_ID_BG016_ITEM_RIGHT}},
    {12, 0, 70, {}, {FLAG_ID_BG070_CLEAR}},
    {12, 1, 69, {}, {FLAG_ID_BG069_CLEAR}},
    {12, 2, 68, {}, {FLAG_ID_BG068_CLEAR}},
    {14, 0, 17, {}, {FLAG_ID_BG073_CLEAR, FLAG_ID_BG074_CLEAR}},
    {14, 0, 25, {FLAG_ID_BG073_CLEAR, FLAG_ID_BG074_CLEAR}, {}},
    {14, 1, 15, {}, {}},
    {15, 0, 16, {}, {FLAG_ID_BG016_ITEM_LEFT, FLAG_ID_BG016_ITEM_RIGHT}},
    {16, 0, 71, {}, {FLAG_ID_BG071_CLEAR}},
    {16, 1, 72, {}, {FLAG_ID_BG072_CLEAR}},
    {17, 0, 19, {}, {}},
    {17, 1, 18, {}, {}},
    {19, 0, 20, {}, {}},
    {19, 1, 21, {}, {}},
    {21, 0, 22, {}, {}},
    {21, 1, 23, {}, {}},
    {23, 0, 24, {}, {}},
    {23, 1, 25, {}, {}},
    {25, 0, 26, {}, {FLAG_ID_BG063_CLEAR, FLAG_ID_BG069_CLEAR}},
    {25, 1, 31, {}, {FLAG_ID_BG031_ITEM_LEFT, FLAG_ID_BG031_ITEM_RIGHT}},
    {26, 0, 27, {}, {FLAG_ID_BG026_CLEAR}},
    {26, 0, 32, {FLAG_ID_BG026_CLEAR}, {FLAG_ID_BG063_CLEAR, FLAG_ID_BG069_CLEAR}},
    {26, 1, 28, {}, {FLAG_ID_BG064_CLEAR}},
    {28, 0, 29, {}, {FLAG_ID_BG028_CLEAR_LEFT}},
    {28, 0, 84, {FLAG_ID_BG028_CLEAR_LEFT}, {}},
    {28, 1, 30, {}, {FLAG_ID_BG028_CLEAR_RIGHT}},
    {28, 1, 85, {FLAG_ID_BG028_CLEAR_RIGHT}, {}},
    {31, 0, 73, {}, {FLAG_ID_BG073_CLEAR}},
    {31, 1, 74, {}, {FLAG_ID_BG074_CLEAR}},
    {32, 0, 33, {}, {FLAG_ID_BG033_ITEM}},
    {32, 1, 34, {}, {FLAG_ID_BG075_CLEAR}},
    {32, 2, 35, {}, {FLAG_ID_BG075_CLEAR}},
    {32, 3, 36, {}, {FLAG_ID_BG069_CLEAR, FLAG_ID_BG075_CLEAR}},
    {32, 4, 38, {}, {FLAG_ID_BG076_CLEAR}},
    {32, 5, 43, {}, {FLAG_ID_BG043_SET_ITEM}},
    {33, 0, 75, {}, {FLAG_ID_BG033_CLEAR}},
    {36, 0, 37, {}, {FLAG_ID_BG069_CLEAR}},
    {43, 0, 76, {}, {FLAG_ID_BG043_CLEAR}},
    {44, 0, 45, {}, {FLAG_ID_BG075_CLEAR}},
    {44, 1, 46, {}, {FLAG_ID_BG075_CLEAR}},
    {44, 2, 47, {}, {FLAG_ID_BG063_CLEAR}},
    {48, 0, 49, {}, {FLAG_ID_BG071_CLEAR}},
    {48, 1, 50, {}, {FLAG_ID_BG071_CLEAR}},
    {48, 2, 51, {}, {FLAG_ID_BG070_CLEAR}},
    {48, 3, 52, {}, {FLAG_ID_BG070_CLEAR}},
    {48, 4, 53, {}, {FLAG_ID_BG071_CLEAR}},
    {48, 5, 54, {}, {FLAG_ID_BG072_CLEAR}},
    {55, 0, 56, {FLAG_ID_BG006_SET_ITEM}, {FLAG_ID_BG066_CLEAR}},
    {55, 1, 57, {FLAG_ID_BG006_SET_ITEM}, {FLAG_ID_BG066_CLEAR}},
    {55, 2, 58, {FLAG_ID_BG006_SET_ITEM}, {FLAG_ID_BG066_CLEAR}},
    {55, 3, 59, {FLAG_ID_BG006_SET_ITEM}, {FLAG_ID_BG066_CLEAR}},
};

// Arrows a room turns elsewhere once the flags are set: view 25's back arrow leads to the
// hall once both coin drawers are open, instead of into the aisles.
const std::vector<Way> kTurnedArrows = {
    {25, kBack, 11, {FLAG_ID_BG073_CLEAR, FLAG_ID_BG074_CLEAR}, {}},
};

bool AllSet(const Flags& need, const std::set<FLAG_ID>& flags) {
    for (FLAG_ID f : need)
        if (!flags.count(f)) return false;
    return true;
}

std::string ViewFile(int view) {
    char name[16];
    std::snprintf(name, sizeof name, "BG%03d", view);
    return std::string(TUNDRA_BUILD_ASSETS) + "/scenes/game/views/" + name + ".json";
}

bool HasObject(const json& node, const std::string& name) {
    if (node.is_object()) {
        if (node.value("name", "") == name) return true;
        if (auto c = node.find("children"); c != node.end())
            for (const json& child : *c)
                if (HasObject(child, name)) return true;
    } else if (node.is_array()) {
        for (const json& child : node)
            if (HasObject(child, name)) return true;
    }
    return false;
}

// The house as its view files and room rules make it.
struct House {
    std::vector<Way> ways;
    std::vector<std::string> faults;  // spots of the table that a view file lacks, files unread

    static House Load() {
        House h;
        std::map<int, json> files;
        for (int v = 1; v <= kLastView; ++v) {
            std::ifstream in(ViewFile(v));
            json file = json::parse(in, nullptr, false);
            if (file.is_discarded() || !file.contains("objects") || file["objects"].empty()) {
                h.faults.push_back("view " + std::to_string(v) + ": no readable view file");
                continue;
            }
            files[v] = file;
            const json& room = file["objects"][0]["components"][0];
            const int arrows[3][2] = {{kLeft, room.value("m_leftBg", 0)},
                                      {kRight, room.value("m_rightBg", 0)},
                                      {kBack, room.value("m_backBg", 0)}};
            for (const auto& [arrow, to] : arrows) {
                if (to == 0) continue;
                Way way{v, arrow, to, {}, {}};
                for (const Way& turned : kTurnedArrows)
                    if (turned.view == v && turned.spot == arrow) way.done = turned.when;
                h.ways.push_back(way);
            }
        }
        h.ways.insert(h.ways.end(), kTurnedArrows.begin(), kTurnedArrows.end());
        for (const Way& spot : kSpots) {
            const std::string name = "Spot" + std::to_string(spot.spot);
            if (files.count(spot.view) && HasObject(files[spot.view]["objects"], name))
                h.ways.push_back(spot);
            else
                h.faults.push_back("view " + std::to_string(spot.view) + " has no " + name);
        }
        return h;
    }

    // Views reachable from `from`. Strict: only the ways the flags open now. Otherwise every
    // way that is not yet left alone counts, since flags still to come may open it: what is
    // not reachable then is lost for good.
    std::set<int> Reachable(int from, const std::set<FLAG_ID>& flags, bool strict) const {
        std::set<int> seen = {from};
        std::vector<int> todo = {from};
        while (!todo.empty()) {
            const int v = todo.back();
            todo.pop_back();
            for (const Way& w : ways) {
                if (w.view != v || (!w.done.empty() && AllSet(w.done, flags))) continue;
                if (strict && !AllSet(w.when, flags)) continue;
                if (seen.insert(w.to).second) todo.push_back(w.to);
            }
        }
        return seen;
    }
};

// Where the player stands after milestone i, and the flags set by then.
struct State {
    int view = 1;
    std::set<FLAG_ID> flags;
};

std::vector<State> StatesAfterMilestones() {
    std::vector<State> states;
    State s;
    for (const auto& m : walkthrough::FirstPlaythrough()) {
        for (const auto& a : m.acts)
            if (a.to != 0) s.view = a.to;
        s.flags.insert(m.set.begin(), m.set.end());
        states.push_back(s);
    }
    return states;
}

// The views the milestones from `first` on visit.
std::set<int> ViewsNeededFrom(size_t first) {
    const auto& milestones = walkthrough::FirstPlaythrough();
    std::set<int> views;
    for (size_t i = first; i < milestones.size(); ++i)
        for (const auto& a : milestones[i].acts)
            if (a.to != 0) views.insert(a.to);
    return views;
}

// Views needed later that can no longer be reached from the state, whatever comes next.
std::vector<int> Lost(const House& house, const State& s, const std::set<int>& needed) {
    const std::set<int> reachable = house.Reachable(s.view, s.flags, false);
    std::vector<int> lost;
    for (int v : needed)
        if (!reachable.count(v)) lost.push_back(v);
    return lost;
}

class Reachability : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_house = new House(House::Load()); }
    static void TearDownTestSuite() {
        delete s_house;
        s_house = nullptr;
    }
    static House* s_house;
};
House* Reachability::s_house = nullptr;

TEST_F(Reachability, EverySpotOfTheRulesIsInItsViewFile) {
    EXPECT_TRUE(s_house->faults.empty()) << ::testing::PrintToString(s_house->faults);
}

TEST_F(Reachability, NoMilestoneOfTheWalkthroughCutsOffAViewStillToCome) {
    const auto states = StatesAfterMilestones();
    const auto& milestones = walkthrough::FirstPlaythrough();
    for (size_t i = 0; i + 1 < states.size(); ++i) {
        const std::vector<int> lost = Lost(*s_house, states[i], ViewsNeededFrom(i + 1));
        EXPECT_TRUE(lost.empty()) << "after milestone " << milestones[i].no << " (" << milestones[i].what
                                  << "), standing in view " << states[i].view
                                  << ", no way leads any more to views " << ::testing::PrintToString(lost);
    }
}

// Lock 74 needs no flag and solving it leaves view 5's way to the poster frame alone, the
// only way there: had the player solved it before hanging the poster, the frame would be
// lost and with it lock 62 and everything after.
TEST_F(Reachability, TheCoinLockSolvedBeforeThePosterHangsWouldLoseTheFrame) {
    State hazard{31, {FLAG_ID_SCRIPT_001, FLAG_ID_BG074_CLEAR}};
    EXPECT_EQ(Lost(*s_house, hazard, {10}), std::vector<int>{10});
    hazard.flags.insert(FLAG_ID_BG010_SET_ITEM);
    EXPECT_TRUE(Lost(*s_house, hazard, {5, 9}).empty()) << "with the poster hung only the frame is left alone";
}

TEST_F(Reachability, TheWalkthroughNeverSolvesTheCoinLockBeforeThePosterHangs) {
    const auto states = StatesAfterMilestones();
    for (size_t i = 0; i < states.size(); ++i)
        EXPECT_FALSE(states[i].flags.count(FLAG_ID_BG074_CLEAR) && !states[i].flags.count(FLAG_ID_BG010_SET_ITEM))
            << "after milestone " << walkthrough::FirstPlaythrough()[i].no;
}

// Nor can any player. Before the poster hangs, a player can at most do what the first
// milestones do (locks 61 and 67 need no flag; lock 62 needs the poster hung, and the stick,
// the long brush, the brushed sign, the gold key and the iron door follow from it one by
// one). In those states the coin chest lies behind the shut iron door.
TEST_F(Reachability, BeforeThePosterHangsTheCoinLockIsBehindTheIronDoor) {
    const auto states = StatesAfterMilestones();
    const auto& milestones = walkthrough::FirstPlaythrough();
    for (size_t i = 0; i < states.size() && !states[i].flags.count(FLAG_ID_BG010_SET_ITEM); ++i) {
        const std::set<int> reachable = s_house->Reachable(states[i].view, states[i].flags, true);
        EXPECT_FALSE(reachable.count(74)) << "after milestone " << milestones[i].no;
        EXPECT_TRUE(reachable.count(10)) << "after milestone " << milestones[i].no;
    }
}

}  // namespace
