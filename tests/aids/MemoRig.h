#pragma once
// The memo pad of the game (assets/scenes/game/Memo.json) in a small game scene of the
// test's own, named like the game's so the pad's camera finds its "Quiz": a red room with
// a green lamp, a blue strip beside it, and the real game-scene controller running its
// phases over the real main scene and string table, saving into a data folder of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "aids/Memo.h"
#include "game/OwnDataRig.h"
#include "app/ComponentSetup.h"
#include "foundation/GlobalData.h"
#include "foundation/KovFile.h"
#include "game/GameMainScene.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/system/Paths.h"
#include "platform/system/SystemLanguage.h"
#include "platform/ui/Button.h"
#include "scene/PurposeWindow.h"
#include "scene/SceneTestSupport.h"
#include "text/KovLanguage.h"

namespace memo_test {

using platform::Rgba8;
using tundra::GlobalData;
using tundra::Memo;

inline constexpr const char* kRigScene = R"({"objects": [
  {"name": "GameMain", "components": [{"type": "GameMainScene", "m_memo": "/Memo", "m_answerParent": "/GameMain"}]},
  {"name": "Quiz", "pos": [0, 130], "size": [540, 700], "components": [{"type": "Image", "m_color": "#ff0000"}],
   "children": [{"name": "Lamp", "pos": [0, 250], "size": [100, 100], "components": [{"type": "Image", "m_color": "#00ff00"}]}]},
  {"name": "Strip", "pos": [0, -326], "size": [460, 104], "components": [{"type": "Image", "m_color": "#0000ff"}]},
  {"include": "game/Memo"}
]})";

class MemoRig : public gamescene_test::OwnDataRig {
protected:
    void SetUp() override {
        UseOwnData("memo");
        GlobalData::SetFlag(GlobalData::FLAG_ID_SCRIPT_001);  // no opening story
        m_assets.PutAsset("Answer1", R"({"objects": [{"name": "AnswerContent1"}]})");
        m_assets.WriteScene("GameMainScene", kRigScene);
        StartAndLoad();
    }

    // The game scene until the player explores; the pad has read its pages by then.
    void LoadGame() {
        std::string error;
        platform::Scene* scene = platform::SceneManager::Instance().LoadSceneNow("GameMainScene", &error);
        ASSERT_NE(scene, nullptr) << error;
        m_root = scene->Root();
        m_game = m_root->FindChild("GameMain")->GetComponent<tundra::GameMainScene>();
        m_memo = m_game->GetMemo();
        ASSERT_NE(m_memo, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return m_game->Phase() == tundra::GameMainScene::GAME_PARENT_SCENE_WAIT_PHASE; }));
        ASSERT_TRUE(m_memo->HasPages());
    }
    void Restart() {
        auto op = platform::SceneManager::Instance().UnloadSceneAsync("GameMainScene");
        ASSERT_TRUE(FramesUntil([&] { return op->IsDone(); }));
        tundra::KovFile::WaitForAllJobs();
        LoadGame();
    }
    // Opened from the memo button, slid in.
    void Open(int room = 1) {
        m_game->MemoButtonClick();
        m_memo->MemoStart(room);  // the rig has no room switcher to say which room
        Frames(30);
    }

    // Input, in page pixels of the open pad (its surface is 540 x 740 at (0, 110)).
    platform::Vec2 Pixel(int x, int y) const {
        return m_engine->View().WorldToPixel({float(x - m_memo->Width() / 2), float(y - m_memo->Height() / 2 + 110)});
    }
    void Down(int x, int y) {
        auto& in = platform::Input::Instance();
        m_engine->Frame(1.f / 60, [&] { in.MouseDown(0, Pixel(x, y)); });
    }
    void Move(int x, int y) {
        auto& in = platform::Input::Instance();
        m_engine->Frame(1.f / 60, [&] { in.MouseMove(Pixel(x, y)); });
    }
    void Up() {
        auto& in = platform::Input::Instance();
        m_engine->Frame(1.f / 60, [&] { in.MouseUp(0, in.MousePosition()); });
    }
    void Tap(int x, int y) {
        Down(x, y);
        Up();
    }
    void Drag(int x0, int y0, int x1, int y1) {
        Down(x0, y0);
        Move(x1, y1);
        Up();
    }
    void Press(const std::string& bar) { Find("Memo/Pad/Bar/" + bar)->GetComponent<platform::Button>()->Click(); }
    bool Enabled(const std::string& bar) const {
        return Find("Memo/Pad/Bar/" + bar)->GetComponent<platform::Button>()->IsInteractable();
    }
    // Answers the open yes/no window once it waits for the player.
    void Answer(int button) {
        tundra::PurposeWindow* w = m_game->GetPurposeWindow();
        ASSERT_TRUE(FramesUntil([&] { return w->Status() == tundra::PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT; }, 120));
        w->OnClickButton(button);
        ASSERT_TRUE(FramesUntil([&] { return m_memo->Phase() == Memo::MEMO_PHASE_IDLE; }, 120));
    }

    std::vector<Rgba8> Page(int no = -1) const {
        auto span = m_memo->GetBuffer(no < 0 ? m_memo->PageNo() : no);
        return {span.begin(), span.end()};
    }
    Rgba8 At(int x, int y) const { return m_memo->GetBuffer(m_memo->PageNo())[size_t(y * m_memo->Width() + x)]; }
    platform::SceneObject* Find(const std::string& path) const {
        platform::SceneObject* o = m_root->FindChild(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    void PutFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_dataDir / name, std::ios::binary) << bytes;
    }
    std::optional<std::string> ReadFile(const std::string& name) const {
        std::ifstream in(m_dataDir / name, std::ios::binary);
        if (!in) return std::nullopt;
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    platform::SceneObject* m_root = nullptr;
    tundra::GameMainScene* m_game = nullptr;
    Memo* m_memo = nullptr;
};

}  // namespace memo_test
