// The front end through the whole program, headless, as players meet it: a new player's first minute (first
// start, the panel of other games, a new game, the opening story tapped through message by message, the
// how-to-play pages, the first view) and a returning player's (continue lands on the saved view with the items
// the save gives). Screenshots of each stage are kept with the test artefacts.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessRun.h"
#include "PipedGame.h"
#include "foundation/GlobalData.h"
#include "foundation/SaveData.h"

namespace {

using e2e::PipedGame;

using nlohmann::json;
using tundra::GlobalData;

const std::string kArtifacts = TUNDRA_ARTIFACTS;
const std::string kStory = "/GameMainScene/StoryLayer";


bool Active(const json& tree, const std::string& name) {
    const json* node = e2e::FindInTree(tree, name);
    return node && node->value("active", false);
}

std::vector<uint8_t> SaveWith(std::initializer_list<GlobalData::FLAG_ID> flags, int bgNo) {
    GlobalData::SetSaveData(tundra::SaveData{});
    for (auto f : flags) GlobalData::SetFlag(f);
    GlobalData::SetBgNo(bgNo);
    return GlobalData::GetSaveBin();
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

TEST(FrontEndRun, ANewPlayersFirstMinute) {
    const std::string data = e2e::NewTempDir() + "/data";
    PipedGame game(data);
    ASSERT_TRUE(game.Started());
    std::filesystem::create_directories(kArtifacts);

    // The very first start: the title opens under the panel of the maker's other games.
    ASSERT_TRUE(game.Step({{"until", "/TitleScene/TitleController"}, {"active", true}, {"max", 600}}));
    ASSERT_TRUE(game.Step({{"wait", 60}}));
    ASSERT_TRUE(game.Step({{"screenshot", kArtifacts + "/first_start_title.png"}}));
    json title = game.Dump("/TitleScene");
    ASSERT_FALSE(title.is_null()) << game.Errors();
    EXPECT_TRUE(Active(title["tree"], "OtherMat")) << "the first start opens the other-games panel";
    EXPECT_EQ(title["scenes"], json::array({"MainScene", "TitleScene"}));

    ASSERT_TRUE(game.Step({{"tap", "/TitleScene/OtherMat/Panel/CloseButton"}}));
    ASSERT_TRUE(game.Step({{"wait", 180}}));  // the title animation, started by the close
    ASSERT_TRUE(game.Step({{"screenshot", kArtifacts + "/first_start_title_closed.png"}}));
    title = game.Dump("/TitleScene");
    ASSERT_FALSE(title.is_null()) << game.Errors();
    EXPECT_FALSE(Active(title["tree"], "OtherMat"));
    EXPECT_FALSE(e2e::ReadSave(data).has_value()) << "nothing is written before a game begins";

    // No game was begun, so a new game starts without asking; the opening story plays.
    ASSERT_TRUE(game.Step({{"tap", "/TitleScene/TitleRoot/Buttons/NewGameButton"}}));
    ASSERT_TRUE(game.Step({{"until", "/GameMainScene/SkipButton"}, {"active", true}, {"max", 600}}));
    ASSERT_TRUE(game.Step({{"expect", {{"story", 1}, {"view", 1}, {"clear", {"FLAG_ID_SCRIPT_001"}}}}}));

    // Every message is tapped on once it has been typed out; the one question gets its first answer. The
    // story ends when the game scene says no story plays.
    int taps = 0;
    bool answered = false, ended = false;
    for (int look = 0; look < 3000; ++look) {
        ASSERT_TRUE(game.Step({{"wait", 4}}));
        const json story = game.Dump(kStory);
        ASSERT_FALSE(story.is_null()) << game.Errors();
        ended = story["state"]["game"]["story"] == 0;
        if (ended) break;
        if (Active(story["tree"], "Button0")) {
            ASSERT_FALSE(answered) << "the opening asks one question";
            ASSERT_TRUE(game.Step({{"wait", 30}}));  // the buttons take no answer while they appear
            ASSERT_TRUE(game.Step({{"screenshot", kArtifacts + "/first_minute_question.png"}}));
            ASSERT_TRUE(game.Step({{"tap", kStory + "/SelectButton/Buttons/Button0"}}));
            ASSERT_TRUE(
                game.Step({{"until", kStory + "/SelectButton/Buttons/Button0"}, {"active", false}, {"max", 120}}));
            answered = true;
        } else if (Active(story["tree"], "NextMark")) {
            if (taps == 0) {
                ASSERT_TRUE(game.Step({{"screenshot", kArtifacts + "/first_minute_story.png"}}));
            }
            ASSERT_TRUE(game.Step({{"tap", kStory + "/TapArea"}}));
            ++taps;
        }
    }
    ASSERT_TRUE(ended) << "the opening did not end after " << taps << " taps";
    EXPECT_TRUE(answered);
    EXPECT_GT(taps, 10) << "the opening is told in many messages";

    // At the very first start the how-to-play pages follow the opening; a tap turns each.
    ASSERT_TRUE(game.Step({{"wait", 60}}));
    for (int page = 0; page < 4; ++page) {
        const std::string info = "/GameMainScene/Menu/Info" + std::to_string(page);
        ASSERT_TRUE(game.Step({{"until", info}, {"active", true}, {"max", 120}})) << "page " << page;
        ASSERT_TRUE(game.Step({{"screenshot", kArtifacts + "/first_minute_info" + std::to_string(page) + ".png"}}));
        ASSERT_TRUE(game.Step({{"tap", info}}));
        ASSERT_TRUE(game.Step({{"wait", 2}}));
    }
    ASSERT_TRUE(game.Step({{"wait", 30}}));
    ASSERT_TRUE(game.Step({{"expect",
                            {{"phase", 100},
                             {"story", 0},
                             {"view", 1},
                             {"blocked", false},
                             {"items", json::array()},
                             {"set", {"FLAG_ID_SCRIPT_001"}}}}}));
    ASSERT_TRUE(game.Step({{"screenshot", kArtifacts + "/first_minute_first_view.png"}}));
    const json view = game.Dump("/GameMainScene/Menu");
    ASSERT_FALSE(view.is_null()) << game.Errors();
    for (int page = 0; page < 4; ++page)
        EXPECT_FALSE(Active(view["tree"], "Info" + std::to_string(page))) << "page " << page << " left open";
    EXPECT_FALSE(Active(view["tree"], "MenuBG"));

    ASSERT_EQ(game.Finish(), 0) << game.Errors();
    ASSERT_TRUE(LoadSaved(data)) << "the end of the opening is saved";
    EXPECT_TRUE(GlobalData::IsFlag(GlobalData::FLAG_ID_SCRIPT_001));
    EXPECT_EQ(GlobalData::GetBgNo(), 1);
}

TEST(FrontEndRun, AReturningPlayerContinuesOnTheSavedViewWithTheirItems) {
    // Poster, brush and both coins taken, one coin spent: the strip holds the other three.
    const std::vector<uint8_t> save =
        SaveWith({GlobalData::FLAG_ID_SCRIPT_001, GlobalData::FLAG_ID_BG009_ITEM_RIGHT_DOWN,
                  GlobalData::FLAG_ID_BG009_ITEM_LEFT_UP, GlobalData::FLAG_ID_BG031_ITEM_LEFT,
                  GlobalData::FLAG_ID_BG031_ITEM_RIGHT, GlobalData::FLAG_ID_BG029_SET_ITEM},
                 3);
    const std::string data = e2e::NewTempDir() + "/data";
    std::filesystem::create_directories(data);
    std::ofstream(data + "/save.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(save.data()), std::streamsize(save.size()));

    const json steps = json::array({
        {{"until", "/TitleScene/TitleController"}, {"active", true}, {"max", 600}},
        {{"wait", 180}},  // the title animation
        {{"expect", {{"view", 3}, {"set", {"FLAG_ID_SCRIPT_001", "FLAG_ID_BG029_SET_ITEM"}}}}},
        {{"dump", "/TitleScene"}},
        {{"screenshot", kArtifacts + "/returning_title.png"}},
        {{"tap", "/TitleScene/TitleRoot/Buttons/ContinueButton"}},
        {{"until", "/GameMainScene/Quiz/BG003"}, {"active", true}, {"max", 600}},
        {{"wait", 60}},
        {{"expect",
          {{"phase", 100}, {"story", 0}, {"view", 3}, {"items", {7, 4, 9}}, {"selected", -1}, {"blocked", false}}}},
        {{"dump", "/MainScene/PurposeWindow"}},
        {{"dump", "/GameMainScene/Menu"}},
        {{"screenshot", kArtifacts + "/returning_view3.png"}},
    });
    auto r = e2e::RunHeadlessIn(data, steps.dump(), {"--lang", "EN"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = e2e::Lines(r.out);
    ASSERT_EQ(lines.size(), 3u);
    const json title = json::parse(lines[0]), window = json::parse(lines[1]), menu = json::parse(lines[2]);
    EXPECT_FALSE(Active(title["tree"], "OtherMat")) << "the panel opens by itself only at the first start";
    EXPECT_FALSE(title["state"]["Audio"]["playing"].empty()) << "the title plays its music";
    EXPECT_EQ(menu["scenes"], json::array({"MainScene", "GameMainScene"}));
    ASSERT_NE(e2e::FindInTree(window["tree"], "Window"), nullptr);
    EXPECT_FALSE(Active(window["tree"], "Window")) << "continuing asks nothing";
    ASSERT_NE(e2e::FindInTree(menu["tree"], "Info0"), nullptr);
    EXPECT_FALSE(Active(menu["tree"], "Info0")) << "the how-to-play pages come only with a new game";

    ASSERT_TRUE(LoadSaved(data));
    EXPECT_EQ(GlobalData::GetBgNo(), 3);
    EXPECT_TRUE(GlobalData::IsFlag(GlobalData::FLAG_ID_BG031_ITEM_RIGHT)) << "continuing keeps the progress";
}

}  // namespace
