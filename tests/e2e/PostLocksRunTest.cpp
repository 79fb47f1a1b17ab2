// The second playthrough's drawer locks through the real program and the house's own scene
// files, headless: from its cabinet, a tap on the locked drawer leads to the lock; the taps
// the house's design gives open it (and nothing before the last one does); the cabinet comes
// back, the drawer opens by itself with its card lying in it, and a tap takes the card.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessRun.h"
#include "foundation/FlagNames.h"
#include "foundation/GlobalData.h"
#include "foundation/SaveData.h"

namespace {

using nlohmann::json;
using tundra::GlobalData;
using FLAG = GlobalData::FLAG_ID;

const std::string kArtifacts = std::string(TUNDRA_ARTIFACTS) + "/post-locks";

// One run of taps on the same spot: `spot` completes the path "/Spot<n>" under the lock's view,
// and `times` counts taps in a row.
struct Press {
    int spot;
    int times;
};

// `lock` and `cabinet` are view numbers that ViewPath turns into paths. `drawer` picks both the
// cabinet's Spot to tap and the Open node that is dumped. The script expects `solved` and `opened`
// set while `taken` is still clear; `taken` follows with the tap on the card.
struct PostLock {
    int lock;
    int cabinet;
    int drawer;
    std::vector<Press> presses;  // in the order the player makes them
    FLAG solved, opened, taken;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PostLock.
void PrintTo(const PostLock& c, std::ostream* os) { *os << "lock " << c.lock; }

using G = GlobalData;
// A spot that comes up again later needs its own entry, because order counts: lock 80 is tapped 0,
// 1, 0, 1, 1, 1.
const PostLock kLocks[] = {
    {77, 9, 0, {{1, 2}, {2, 1}}, G::FLAG_ID_BG077_CLEAR, G::FLAG_ID_BG009_OPEN_LEFT_UP2, G::FLAG_ID_BG009_ITEM_LEFT_UP2},
    {78, 9, 5, {{0, 4}, {1, 2}, {2, 3}, {4, 1}}, G::FLAG_ID_BG078_CLEAR, G::FLAG_ID_BG009_OPEN_LEFT_DOWN2,
     G::FLAG_ID_BG009_ITEM_LEFT_DOWN2},
    {79, 9, 6, {{1, 3}, {2, 2}}, G::FLAG_ID_BG079_CLEAR, G::FLAG_ID_BG009_OPEN_RIGHT_DOWN2,
     G::FLAG_ID_BG009_ITEM_RIGHT_DOWN2},
    {80, 12, 0, {{0, 1}, {1, 1}, {0, 1}, {1, 3}}, G::FLAG_ID_BG080_CLEAR, G::FLAG_ID_BG012_OPEN_LEFT2,
     G::FLAG_ID_BG012_ITEM_LEFT2},
    {81, 12, 1, {{0, 1}, {2, 2}, {3, 3}}, G::FLAG_ID_BG081_CLEAR, G::FLAG_ID_BG012_OPEN_CENTER2,
     G::FLAG_ID_BG012_ITEM_CENTER2},
    {82, 12, 2, {{0, 3}, {1, 4}, {2, 3}, {4, 1}}, G::FLAG_ID_BG082_CLEAR, G::FLAG_ID_BG012_OPEN_RIGHT2,
     G::FLAG_ID_BG012_ITEM_RIGHT2},
    {83, 31, 0, {{0, 1}, {2, 1}, {4, 1}}, G::FLAG_ID_BG083_CLEAR, G::FLAG_ID_BG031_OPEN_LEFT2,
     G::FLAG_ID_BG031_ITEM_LEFT2},
};

// Pads the number to three digits, so view 9 becomes BG009 and view 77 becomes BG077.
std::string ViewPath(int view) {
    char name[8];
    std::snprintf(name, sizeof name, "BG%03d", view);
    return std::string("/GameMainScene/Quiz/") + name;
}
std::string Name(FLAG f) { return std::string(tundra::FlagNames::Name(f)); }

// After the ending and the welcome back, resuming at the cabinet.
void PutSave(const std::string& dataDir, int view) {
    // GlobalData is shared by the whole test process, so each case starts from a default record
    // instead of the flags the previous case loaded.
    GlobalData::SetSaveData(tundra::SaveData{});
    for (FLAG f : {G::FLAG_ID_SCRIPT_001, G::FLAG_ID_SCRIPT_002, G::FLAG_ID_SCRIPT_003, G::FLAG_ID_SCRIPT_004,
                   G::FLAG_ID_CLEAR, G::FLAG_ID_SCRIPT_SP_001})
        GlobalData::SetFlag(f);
    GlobalData::SetBgNo(view);
    const std::vector<uint8_t> bytes = GlobalData::GetSaveBin();
    // An ofstream creates no directories. The temporary stream closes at the end of its statement,
    // so the save is complete before the game starts.
    std::filesystem::create_directories(dataDir);
    std::ofstream(dataDir + "/save.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class PostLocksRun : public ::testing::TestWithParam<PostLock> {};

// The whole script is built first and played in one run; the drawer is then judged from the
// printed dump and the flags from the save file left behind.
TEST_P(PostLocksRun, TheDesignedTapsOpenTheLockAndItsDrawerGivesTheCard) {
    const PostLock& c = GetParam();
    const std::string cabinet = ViewPath(c.cabinet), lock = ViewPath(c.lock);
    const std::string drawer = cabinet + "/Open" + std::to_string(c.drawer);
    const std::string drawerSpot = cabinet + "/Spot" + std::to_string(c.drawer);
    std::filesystem::create_directories(kArtifacts);

    json steps = json::array({
        {{"until", cabinet}, {"active", true}, {"max", 600}},
        {{"wait", 60}},
        {{"tap", drawerSpot}},
        {{"until", lock}, {"active", true}, {"max", 120}},
        {{"wait", 2}},
        {{"expect", {{"view", c.lock}, {"blocked", false}}}},
    });
    // The steps above already end with this expectation, so the first press skips it. Lock 77 taps
    // spots 1, 1, 2 and is checked before the second and third taps.
    bool first = true;
    for (const Press& p : c.presses)
        for (int i = 0; i < p.times; ++i) {
            // Every press but the last leaves the lock shut and the taps open.
            if (!first) steps.push_back({{"expect", {{"view", c.lock}, {"blocked", false}}}});
            first = false;
            steps.push_back({{"tap", lock + "/Spot" + std::to_string(p.spot)}});
            steps.push_back({{"wait", 2}});
        }
    // Starts two frames after the last press: taps must be blocked while the lock's view is still
    // current, which shows that this press solved it.
    const json handOver = json::array({
        {{"expect", {{"view", c.lock}, {"blocked", true}}}},
        {{"screenshot", kArtifacts + "/lock" + std::to_string(c.lock) + "_solved.png"}},
        {{"until", cabinet}, {"active", true}, {"max", 120}},
        {{"wait", 60}},  // the drawer's own half second, and its opening
        {{"expect", {{"view", c.cabinet}, {"blocked", false}, {"set", {Name(c.solved), Name(c.opened)}},
                     {"clear", {Name(c.taken)}}, {"cards", 0}}}},
        {{"dump", drawer}},
        {{"screenshot", kArtifacts + "/lock" + std::to_string(c.lock) + "_drawer.png"}},
        {{"tap", drawerSpot}},
        {{"wait", 30}},
        {{"expect", {{"set", {Name(c.taken)}}, {"cards", 1}}}},
    });
    // Appended one by one, since pushing the array itself would nest it as a single step.
    for (const json& s : handOver) steps.push_back(s);

    const std::string data = e2e::NewTempDir() + "/data";
    PutSave(data, c.cabinet);
    auto r = e2e::RunHeadlessIn(data, steps.dump(), {"--start", "game", "--lang", "EN"});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const std::vector<std::string> lines = e2e::Lines(r.out);
    // The script holds a single dump, so exactly one line is expected.
    ASSERT_EQ(lines.size(), 1u) << r.out;
    const json open = json::parse(lines[0])["tree"];
    EXPECT_TRUE(open.value("active", false)) << "the drawer stands open";
    const json* card = e2e::FindInTree(open, "Card");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->value("active", false)) << "its card lies in it";
    // The item may be missing from the tree or merely inactive; both pass.
    const json* item = e2e::FindInTree(open, "Item");
    EXPECT_TRUE(!item || !item->value("active", false)) << "the first playthrough's item is gone";

    const auto saved = e2e::ReadSave(data);
    ASSERT_TRUE(saved);
    auto record = tundra::SaveData::SaveDataFromByte(*saved);
    ASSERT_TRUE(record);
    // Replaces the starting record PutSave left in GlobalData, so IsFlag answers from what the
    // game wrote.
    GlobalData::SetSaveData(*record);
    for (FLAG f : {c.solved, c.opened, c.taken}) EXPECT_TRUE(GlobalData::IsFlag(f)) << Name(f) << " is saved";
}

// Test names must be unique, which the distinct lock numbers ensure, as in Lock77.
INSTANTIATE_TEST_SUITE_P(House, PostLocksRun, ::testing::ValuesIn(kLocks),
                         [](const auto& info) { return "Lock" + std::to_string(info.param.lock); });

}  // namespace
