#pragma once
// The smallest game scene a room needs: a GameMainScene on an inactive object (so its
// phase machine stays out of the way) wired by hand to an inventory strip, a detail
// window, a tap blocker, an info line, a card label and a switcher with three views;
// view 1 is a probe room with two item objects and the pictures of one drawer. Frames run
// the components of the fixture only, without an engine or the main scene, so the scene
// is detached and plays no sound. Saves go to a data folder of the test's own, and the
// string table holds the one message the tests show.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "aids/AidsComponents.h"
#include "aids/DetailWindow.h"
#include "aids/ItemList.h"
#include "aids/ItemMainObject.h"
#include "foundation/GlobalData.h"
#include "foundation/KovFile.h"
#include "game/GameComponents.h"
#include "game/GameMainScene.h"
#include "game/QuizBG.h"
#include "game/QuizData.h"
#include "platform/anim/AnimComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FrameUpdater.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/gfx/GfxComponents.h"
#include "platform/system/Paths.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiComponents.h"
#include "text/TextTestSupport.h"

namespace quizbg_test {

// A room that counts the hooks the base calls on it.
class ProbeRoom : public tundra::QuizBG {
public:
    int m_numberResets = 0;
    int m_endFuncs = 0;
    bool m_endFuncResult = true;
    std::function<void(ProbeRoom&)> m_onEndFunc;

    void NumberReset() override { ++m_numberResets; }
    bool UseItemEndFunc() override {
        ++m_endFuncs;
        if (m_onEndFunc) m_onEndFunc(*this);
        return m_endFuncResult;
    }
};

class ProbeItem : public tundra::ItemMainObject {
public:
    int m_draws = 0;
    void StartDraw() override { ++m_draws; }
    tundra::GameMainScene* Scene() const { return m_scene; }
};

inline constexpr const char* kMessageText = "The lid will not move.";
inline constexpr int kMessageNo = 12;  // ST_INFO_012

class QuizBGRig : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = platform::ComponentRegistry::Instance();
        platform::RegisterGfxComponents(r);
        platform::RegisterUiComponents(r);
        platform::RegisterAnimComponents(r);
        tundra::RegisterGameComponents(r);
        tundra::RegisterAidsComponents(r);
        r.Register<ProbeRoom>("QuizBGProbeRoom");
        r.Register<ProbeItem>("QuizBGProbeItem");

        tundra::GlobalData::ResetSaveData();
        m_dataDir = std::filesystem::temp_directory_path() / ("tundra-quizbg-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dataDir);
        platform::Paths::SetDataDirOverride(m_dataDir.string());
        LoadStrings();

        std::ifstream in(std::string(TUNDRA_TEST_FIXTURES) + "/qb_room.json");
        std::stringstream text;
        text << in.rdbuf();
        m_scene = platform::SceneManager::Instance().CreateScene("QuizBGRig");
        auto loaded = platform::SceneLoader::LoadText(text.str(), "qb_room.json", m_scene->Root());
        ASSERT_TRUE(loaded.ok) << loaded.error;

        m_game = Find("Game")->GetComponent<tundra::GameMainScene>();
        m_quiz = Find("Quiz")->GetComponent<tundra::QuizData>();
        m_items = Find("ItemList")->GetComponent<tundra::ItemList>();
        m_detail = Find("DetailWindow")->GetComponent<tundra::DetailWindow>();
        m_room = Find("Quiz/BG001")->GetComponent<ProbeRoom>();
        m_blocker = Find("ClickNG");
        m_info = Find("Info")->GetComponent<platform::TextLabel>();
        Frame(0);  // everything active starts
        m_quiz->SetScene(m_game);
        m_items->SetScene(m_game);
        m_detail->SetScene(m_game);
    }

    void TearDown() override {
        platform::SceneManager::Instance().UnloadAll();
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

    platform::SceneObject* Find(const std::string& path) const { return m_scene->Root()->FindChild(path); }
    void Frame(float dt) { m_updater.Run(dt); }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    // Puts the item in the strip and selects it, as two taps on its slot would.
    void Select(int itemId) {
        m_items->AddItemList(itemId);
        m_items->OnListClick(int(m_items->HeldItems().size()) - 1);
    }
    bool Held(int itemId) const {
        for (int id : m_items->HeldItems())
            if (id == itemId) return true;
        return false;
    }
    bool BlockerShown() const { return m_blocker->IsActiveSelf(); }
    // A save written at once starts the scene's file job.
    bool SaveStarted() { return m_game->FileJobs().GetFile() != nullptr; }

    tundra::GameMainScene* m_game = nullptr;
    tundra::QuizData* m_quiz = nullptr;
    tundra::ItemList* m_items = nullptr;
    tundra::DetailWindow* m_detail = nullptr;
    ProbeRoom* m_room = nullptr;
    platform::SceneObject* m_blocker = nullptr;
    platform::TextLabel* m_info = nullptr;

private:
    void LoadStrings() {
        text_testing::UseSystemLanguage({"en-US"});
        const std::string table =
            std::string(R"([["ID", "JA", "EN"], ["ST_INFO_012", "ふたは動かない。", ")") + kMessageText + R"("]])";
        text_testing::TempAssets assets({{"string", table}});
        tundra::GlobalData::Init();
        platform::AssetLoader::Instance().WaitForReads();
        platform::AssetLoader::Instance().Poll();
        ASSERT_TRUE(tundra::GlobalData::IsLoad());
    }

    std::filesystem::path m_dataDir;
    platform::Scene* m_scene = nullptr;
    platform::FrameUpdater m_updater;
};

}  // namespace quizbg_test
