#pragma once
// The game scene of fixtures/gm_game.json, played as the first scene over the
// real main scene in a headless engine (so fades take their time, sounds play
// and saves are written to a data folder of the test's own). Fourteen views
// whose rooms count the switcher's calls; views 1-4 and 13-14 have neighbours
// (1: left 2, right 3; 2: right 1, back 4; 3: left 1; 4: back 2; 13: right 14;
// 14: left 13). Every story scene is a script of the test's own (by default one
// that ends at once), and the answer screens are small templates of the test's own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "aids/AidsComponents.h"
#include "aids/DetailWindow.h"
#include "aids/ItemList.h"
#include "foundation/GlobalData.h"
#include "foundation/KovFile.h"
#include "game/GameComponents.h"
#include "game/GameMainScene.h"
#include "game/QuizBG.h"
#include "game/QuizData.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/system/Paths.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "scene/MainSceneClass.h"
#include "scene/SceneTestSupport.h"
#include "script/KovScript.h"
#include "script/KovScriptWriter.h"
#include "text/TextTestSupport.h"

namespace gamescene_test {

// A room that records the switcher's calls and whether its object was shown at each.
class CountingRoom : public tundra::QuizBG {
public:
    int m_draws = 0;
    int m_afterDraws = 0;
    int m_resets = 0;
    bool m_activeAtDraw = false;
    bool m_activeAtAfterDraw = false;

    void StartDraw() override {
        QuizBG::StartDraw();
        ++m_draws;
        m_activeAtDraw = Object()->IsActiveSelf();
    }
    void ActiveAfterDraw() override {
        ++m_afterDraws;
        m_activeAtAfterDraw = Object()->IsActiveSelf();
    }
    void NumberReset() override { ++m_resets; }
};

inline constexpr int kInfoNo = 5;  // ST_INFO_005, the one room message of the table
inline constexpr const char* kInfoText = "The door is locked.";
inline constexpr const char* kSkipCaption = "Skip";

inline std::string ScriptBytes(const std::vector<tundra::KovScriptFileCommand>& commands) {
    tundra::KovScriptWriter w;
    for (auto& c : commands) w.Append(c);
    const auto b = w.Bytes();
    return std::string(b.begin(), b.end());
}

// A story that shows one message and waits for the player.
inline std::vector<tundra::KovScriptFileCommand> OneMessage() { return {tundra::KovScriptText{0, 1, 0, {}}}; }

class GameSceneRig : public scene_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& r = platform::ComponentRegistry::Instance();
        tundra::RegisterGameComponents(r);
        tundra::RegisterAidsComponents(r);
        r.Register<CountingRoom>("GmCountingRoom");

        tundra::GlobalData::ResetSaveData();
        m_dataDir = std::filesystem::temp_directory_path() / ("tundra-gamescene-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_dataDir);
        std::filesystem::create_directories(m_dataDir);
        platform::Paths::SetDataDirOverride(m_dataDir.string());

        std::ifstream in(std::string(TUNDRA_TEST_FIXTURES) + "/gm_game.json");
        std::stringstream text;
        text << in.rdbuf();
        m_fixture = text.str();
        m_assets.WriteScene("BootScene", m_fixture);
        for (int n = 1; n <= 7; ++n) PutStory(n, {});
        m_assets.PutAsset("Answer1", R"({"objects": [{"name": "AnswerContent1"}]})");
        m_assets.PutAsset("Answer2", R"({"objects": [{"name": "AnswerContent2"}]})");
        text_testing::UseSystemLanguage({"en-US"});
        m_assets.PutAsset("string", std::string(R"([["ID", "JA", "EN"], ["ST_INFO_005", "鍵がかかっている。", ")") +
                                        kInfoText + R"("], ["ST_GAME002", "スキップ", ")" + kSkipCaption +
                                        R"("], ["ST_TEXT0001", "こんにちは。", "Hello."]])");
    }

    void TearDown() override {
        EngineTest::TearDown();
        tundra::KovFile::WaitForAllJobs();
        platform::Paths::SetDataDirOverride("");
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
        tundra::GlobalData::ResetSaveData();
        {
            text_testing::TempAssets none({});
            tundra::GlobalData::Init();
            text_testing::NextFrame();
            tundra::GlobalData::IsLoad();
        }
        text_testing::ForgetLanguage();
    }

    // Story scene n is the script `commands` ("adv" + n) with the one message text.
    void PutStory(int n, const std::vector<tundra::KovScriptFileCommand>& commands) {
        m_assets.PutAsset("adv" + std::to_string(n), ScriptBytes(commands));
        m_assets.PutAsset("text" + std::to_string(n),
                          R"([["ID", "JA", "EN"], ["ST_TEXT0001", "こんにちは。", "Hello."]])");
    }
    // A memo page file in the data folder.
    void PutMemoFile(int n, size_t bytes, uint8_t value) {
        std::ofstream(m_dataDir / ("memo" + std::to_string(n) + ".bin"), std::ios::binary)
            << std::string(bytes, char(value));
    }
    std::optional<std::string> ReadDataFile(const std::string& name) const {
        std::ifstream in(m_dataDir / name, std::ios::binary);
        if (!in) return std::nullopt;
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The main scene, the string table and the game scene, one frame in (phase 50 next).
    void StartGame() {
        StartEngine();
        // The boot scene has read the texts before any other scene starts.
        tundra::GlobalData::Init();
        ASSERT_TRUE(FramesUntil([] { return tundra::GlobalData::IsLoad(); }, 30));
        std::string error;
        ASSERT_NE(platform::SceneManager::Instance().LoadSceneNow("MainScene", &error), nullptr) << error;
        ASSERT_TRUE(FramesUntil([] { return platform::SceneManager::Instance().Find("Game") != nullptr; }, 10));
        game = platform::SceneManager::Instance().Find("Game")->GetComponent<tundra::GameMainScene>();
        ASSERT_NE(game, nullptr);
        ASSERT_FALSE(game->IsDetached());
    }
    // The game scene until the player explores (phase 100).
    void StartGameToRooms() {
        StartGame();
        ASSERT_TRUE(
            FramesUntil([&] { return game->Phase() == tundra::GameMainScene::GAME_PARENT_SCENE_WAIT_PHASE; }, 600))
            << "phase " << game->Phase();
    }
    // Runs frames until the story playing has ended and the player is back in the rooms.
    bool UntilRooms(int max = 300) {
        return FramesUntil([&] { return game->Phase() == tundra::GameMainScene::GAME_PARENT_SCENE_WAIT_PHASE; }, max);
    }

    // "Name" or "Name/child/path", Name anywhere in the loaded scenes; none when absent.
    platform::SceneObject* Find(const std::string& path) const {
        const size_t slash = path.find('/');
        platform::SceneObject* o = platform::SceneManager::Instance().Find(path.substr(0, slash));
        return o && slash != std::string::npos ? o->FindChild(path.substr(slash + 1)) : o;
    }
    CountingRoom* Room(int no) const { return dynamic_cast<CountingRoom*>(game->Quiz()->GetBG(no)); }
    bool Shown(const std::string& name) const { return Find(name)->IsActiveSelf(); }
    std::string Info() const { return game->InfoText()->GetText(); }
    // Phases seen after each frame, each run of equal phases once.
    void RecordPhases(std::vector<int>& out, int frames) {
        for (int i = 0; i < frames; ++i) {
            Step(1.f / 60.f);
            if (out.empty() || out.back() != game->Phase()) out.push_back(game->Phase());
        }
    }

    tundra::GameMainScene* game = nullptr;
    std::filesystem::path m_dataDir;
    std::string m_fixture;
};

}  // namespace gamescene_test
