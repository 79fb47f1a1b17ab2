// The game scene through the whole program, headless: from the title into a new game and
// its opening story, and a drawer's item taken, looked at, selected and used in two fixture
// rooms, with the tap blocker and the save file watched as a player's taps go in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AssetOverlay.h"
#include "HeadlessRun.h"
#include "foundation/GlobalData.h"
#include "foundation/SaveData.h"

namespace {

using nlohmann::json;
using tundra::GlobalData;

const std::string kArtifacts = TUNDRA_ARTIFACTS;

// A save record with these flags, resuming at view `bgNo`.
std::vector<uint8_t> SaveWith(std::initializer_list<GlobalData::FLAG_ID> flags, int bgNo) {
    GlobalData::SetSaveData(tundra::SaveData{});
    for (auto f : flags) GlobalData::SetFlag(f);
    GlobalData::SetBgNo(bgNo);
    return GlobalData::GetSaveBin();
}

void PutSave(const std::string& dataDir, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(dataDir);
    std::ofstream(dataDir + "/save.bin", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                   std::streamsize(bytes.size()));
}

// The record in the data folder, loaded into the global state so its flags can be asked.
bool LoadSaved(const std::string& dataDir) {
    auto bytes = e2e::ReadSave(dataDir);
    if (!bytes) return false;
    auto record = tundra::SaveData::SaveDataFromByte(*bytes);
    if (!record) return false;
    GlobalData::SetSaveData(*record);
    return true;
}

std::vector<json> Dumps(const std::string& out) {
    std::vector<json> dumps;
    for (const std::string& l : e2e::Lines(out)) dumps.push_back(json::parse(l));
    return dumps;
}

std::string Text(const json& dump, const std::string& name) {
    const json* node = e2e::FindInTree(dump["tree"], name);
    return node ? node->value("text", "") : "<no " + name + ">";
}

// A fresh data folder: the title's new-game button starts a new game, the opening story plays to its
// end under the player's taps, and the house fades in on view 1 with the story recorded.
TEST(GameSceneRun, ANewGameFromTheTitlePlaysTheOpeningAndSavesItsEnd) {
    const std::string data = e2e::NewTempDir() + "/data";
    const json steps = json::array({
        {{"until", "/TitleScene/TitleController"}, {"active", true}, {"max", 600}},
        {{"wait", 60}},  // the title's fade-in
        {{"tap", "/TitleScene/OtherMat/Panel/CloseButton"}},  // open at the very first start
        {{"tap", "/TitleScene/TitleRoot/Buttons/NewGameButton"}},
        {{"until", "/GameMainScene/SkipButton"}, {"active", true}, {"max", 600}},
        {{"expect", {{"story", 1}, {"view", 1}, {"clear", {"FLAG_ID_SCRIPT_001"}}}}},
        {{"wait", 150}},  // the story's own fade-in
        {{"tap", "/GameMainScene/SkipButton"}},  // taps every message on, as a quick player would
        {{"wait", 400}},
        {{"screenshot", kArtifacts + "/game_opening_choice.png"}},
        {{"tapAt", {270, 570}}},  // the first answer of the opening's one question
        {{"until", "/GameMainScene/SkipButton"}, {"active", false}, {"max", 3000}},
        {{"wait", 60}},
        {{"expect", {{"phase", 100}, {"story", 0}, {"view", 1}, {"blocked", false}, {"set", {"FLAG_ID_SCRIPT_001"}}}}},
        {{"dump", "/GameMainScene/StoryLayer"}},
        {{"screenshot", kArtifacts + "/game_first_view.png"}},
    });
    auto r = e2e::RunHeadlessIn(data, steps.dump());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto dumps = Dumps(r.out);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_FALSE(dumps[0]["tree"].value("active", true)) << "the story layer must not lie over the rooms";
    ASSERT_TRUE(LoadSaved(data)) << "the end of the opening is saved";
    EXPECT_TRUE(GlobalData::IsFlag(GlobalData::FLAG_ID_SCRIPT_001));
    EXPECT_EQ(GlobalData::GetBgNo(), 1);
}

// Two rooms of the test's own in the places of views 1 and 2: a cabinet whose one drawer
// holds the poster, and a wall to its right where the poster is hung.
class FixtureRooms : public ::testing::Test {
protected:
    void SetUp() override {
        m_assets.WriteScene("game/views/BG001", R"j({"objects": [
          {"name": "BG001", "pos": [0, 130], "size": [540, 700],
           "components": [{"type": "FixtureDrawerRoom", "m_rightBg": 2, "m_open": "Open", "m_item": "Open/Poster"}],
           "children": [
             {"include": "game/ViewPlaceholder"},
             {"name": "Open", "pos": [0, -120], "size": [300, 200],
              "components": [{"type": "Image", "m_color": "#6b4a2e"}],
              "children": [{"name": "Poster", "size": [120, 120],
                            "components": [{"type": "Image", "m_sprite": "art/game/item_poster.png"}]}]},
             {"include": "game/TapSpot", "name": "Spot0", "pos": [0, -120], "size": [300, 200],
              "set": {"Button": {"m_onClick": ["^OnClick(0)"]}}}]}]})j");
        m_assets.WriteScene("game/views/BG002", R"j({"objects": [
          {"name": "BG002", "pos": [0, 130], "size": [540, 700],
           "components": [{"type": "FixturePosterWall", "m_leftBg": 1, "m_poster": "Poster"}],
           "children": [
             {"include": "game/ViewPlaceholder"},
             {"name": "Poster", "pos": [0, 80], "size": [200, 200],
              "components": [{"type": "Image", "m_sprite": "art/game/item_poster.png"}]},
             {"include": "game/TapSpot", "name": "Spot0", "pos": [0, 80], "size": [220, 220],
              "set": {"Button": {"m_onClick": ["^OnClick(0)"]}}}]}]})j");
        m_data = e2e::NewTempDir() + "/data";
        PutSave(m_data, SaveWith({GlobalData::FLAG_ID_SCRIPT_001}, 1));
    }

    e2e::RunResult Play(const json& steps) {
        std::vector<std::string> args = m_assets.Args();
        args.insert(args.end(), {"--start", "game", "--lang", "EN"});
        return e2e::RunHeadlessIn(m_data, steps.dump(), args, {}, TUNDRA_FIXTURE_BINARY);
    }

    e2e::AssetOverlay m_assets;
    std::string m_data;
};

TEST_F(FixtureRooms, AnItemTakenFromADrawerIsLookedAtSelectedAndUsedOnTheWall) {
    const std::string spot1 = "/GameMainScene/Quiz/BG001/Spot0", spot2 = "/GameMainScene/Quiz/BG002/Spot0";
    const json steps = json::array({
        {{"until", "/GameMainScene/Quiz/BG001"}, {"active", true}, {"max", 600}},
        {{"wait", 60}},
        {{"expect", {{"phase", 100}, {"view", 1}, {"items", json::array()}}}},
        // The drawer opens on the first tap and gives the poster on the second.
        {{"tap", spot1}}, {{"wait", 2}},
        {{"expect", {{"items", json::array()}, {"clear", {"FLAG_ID_BG009_ITEM_RIGHT_DOWN"}}}}},
        {{"tap", spot1}}, {{"wait", 30}},
        {{"expect", {{"items", {7}}, {"selected", -1}, {"detail", {{"status", 5}, {"item", 7}}},
                     {"set", {"FLAG_ID_BG009_ITEM_RIGHT_DOWN"}}}}},
        {{"dump", "/GameMainScene/InfoLine"}},
        {{"screenshot", kArtifacts + "/fixture_detail_poster.png"}},
        // Selected in the strip (the icon's centre reaches its slot); the window stays open.
        {{"tap", "Item007"}}, {{"wait", 2}},
        {{"expect", {{"selected", 7}, {"detail", {{"status", 5}, {"item", 7}}}}}},
        {{"tap", "/GameMainScene/DetailWindow/Panel/DetailClose"}}, {{"wait", 30}},
        {{"expect", {{"selected", 7}, {"detail", {{"status", 0}, {"item", -1}}}}}},
        {{"tap", "/GameMainScene/RightButton"}}, {{"wait", 2}},
        {{"expect", {{"view", 2}, {"selected", 7}, {"arrows", {{"left", 1}, {"right", 0}, {"back", 0}}}}}},
        {{"dump", "/GameMainScene/Quiz/BG002/Poster"}},
        // Used on the wall: the item leaves the strip at once, the blocker swallows taps
        // while the action runs, and the flag and the save follow when it has ended.
        {{"tap", spot2}}, {{"wait", 2}},
        {{"expect", {{"items", json::array()}, {"selected", -1}, {"blocked", true},
                     {"clear", {"FLAG_ID_BG010_SET_ITEM"}}}}},
        {{"tap", "/GameMainScene/LeftButton"}, {"blocked", true}}, {{"wait", 2}},
        {{"expect", {{"view", 2}}}},
        {{"wait", 40}},
        {{"expect", {{"view", 2}, {"blocked", false}, {"set", {"FLAG_ID_BG010_SET_ITEM"}}}}},
        {{"dump", "/GameMainScene/Quiz/BG002/Poster"}},
        {{"screenshot", kArtifacts + "/fixture_poster_hung.png"}},
        // Done once: the spot no longer asks for an item.
        {{"tap", spot2}}, {{"wait", 2}},
        {{"dump", "/GameMainScene/InfoLine"}},
    });
    auto r = Play(steps);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto dumps = Dumps(r.out);
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(Text(dumps[0], "InfoText"), "Poster") << "the item's name shows while the window shows it";
    EXPECT_FALSE(dumps[1]["tree"].value("active", true)) << "nothing hangs on the wall yet";
    EXPECT_TRUE(dumps[2]["tree"].value("active", false)) << "the poster hangs once the action has ended";
    EXPECT_EQ(Text(dumps[3], "InfoText"), "");
    ASSERT_TRUE(LoadSaved(m_data));
    EXPECT_TRUE(GlobalData::IsFlag(GlobalData::FLAG_ID_BG009_ITEM_RIGHT_DOWN));
    EXPECT_TRUE(GlobalData::IsFlag(GlobalData::FLAG_ID_BG010_SET_ITEM));
    EXPECT_EQ(GlobalData::GetBgNo(), 2);
}

TEST_F(FixtureRooms, TheWallWithoutThePosterSelectedSaysSoAndChangesNothing) {
    const json steps = json::array({
        {{"until", "/GameMainScene/Quiz/BG001"}, {"active", true}, {"max", 600}},
        {{"wait", 60}},
        {{"tap", "/GameMainScene/RightButton"}}, {{"wait", 2}},
        {{"tap", "/GameMainScene/Quiz/BG002/Spot0"}}, {{"wait", 2}},
        {{"expect", {{"view", 2}, {"blocked", false}, {"clear", {"FLAG_ID_BG010_SET_ITEM"}}}}},
        {{"dump", "/GameMainScene/InfoLine"}},
        {{"wait", 130}},  // the message's two seconds
        {{"dump", "/GameMainScene/InfoLine"}},
    });
    auto r = Play(steps);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto dumps = Dumps(r.out);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(Text(dumps[0], "InfoText"), "Those do not fit together.");
    EXPECT_EQ(Text(dumps[1], "InfoText"), "");
}

}  // namespace
