#pragma once
// The game scene as the build ships it (its menu, the answer screen and the answer
// templates, the real string table) over the real main scene of a headless engine, with
// the flags a test sets before the scene starts, in English or Japanese. The game scene
// runs its own phases: the answer content is made from its template as in play.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "aids/Answer.h"
#include "aids/AnswerSub.h"
#include "app/ComponentSetup.h"
#include "foundation/GlobalData.h"
#include "foundation/KovFile.h"
#include "foundation/KovMain.h"
#include "game/GameMainScene.h"
#include "game/OwnDataRig.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/system/Paths.h"
#include "platform/system/SystemLanguage.h"
#include "platform/ui/TextLabel.h"
#include "scene/EffectsHeard.h"
#include "scene/MainSceneClass.h"
#include "scene/SceneTestSupport.h"
#include "text/KovLanguage.h"

namespace answer_test {

using tundra::GameMainScene;
using tundra::GlobalData;
using FLAG = GlobalData::FLAG_ID;

inline constexpr const char* kScreen = "AnswerPanel";
inline constexpr const char* kAnswer = "AnswerPanel/Answer";

// The indexes of the shown children of `parent`, among its first `count` (all when -1).
inline std::vector<int> ShownChildren(const platform::SceneObject* parent, int count = -1) {
    std::vector<int> out;
    const int n = count < 0 ? int(parent->ChildCount()) : std::min(count, int(parent->ChildCount()));
    for (int i = 0; i < n; ++i)
        if (parent->Child(size_t(i))->IsActiveSelf()) out.push_back(i);
    return out;
}

class AnswerRig : public gamescene_test::OwnDataRig {
protected:
    // "en-US" or "ja-JP": the device language, which a new save follows.
    void Start(const char* locale = "en-US") {
        UseOwnData("answer", locale);
        StartAndLoad();
    }
    void SetUp() override { Start(); }

    // The game scene over `flags` until the player explores; no story plays first.
    void LoadGame(const std::vector<FLAG>& flags) {
        GlobalData::SetFlag(GlobalData::FLAG_ID_SCRIPT_001);
        GlobalData::SetFlag(GlobalData::FLAG_ID_SCRIPT_SP_001);
        for (FLAG f : flags) GlobalData::SetFlag(f);
        std::string error;
        platform::Scene* scene = platform::SceneManager::Instance().LoadSceneNow("GameMainScene", &error);
        ASSERT_NE(scene, nullptr) << error;
        m_root = scene->Root();
        m_game = m_root->FindChild("GameMain")->GetComponent<GameMainScene>();
        ASSERT_NE(m_game, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return m_game->Phase() == GameMainScene::GAME_PARENT_SCENE_WAIT_PHASE; }, 900))
            << "phase " << m_game->Phase();
        m_answer = m_game->GetAnswer();
        ASSERT_NE(m_answer, nullptr);
        m_sub = m_answer->GetAnswerSub();
        ASSERT_NE(m_sub, nullptr) << "the answer content was not handed to the screen";
    }
    void UnloadGame() {
        auto op = platform::SceneManager::Instance().UnloadSceneAsync("GameMainScene");
        ASSERT_TRUE(FramesUntil([&] { return op->IsDone(); }));
        tundra::KovFile::WaitForAllJobs();
    }
    // Only the flags of the playthrough a test walks; the rest as a new save has them.
    static void SetOnly(const std::vector<FLAG>& flags) {
        const bool cleared = GlobalData::IsFlag(GlobalData::FLAG_ID_CLEAR);
        GlobalData::ResetSaveData();
        GlobalData::SetFlag(GlobalData::FLAG_ID_SCRIPT_001);
        GlobalData::SetFlag(GlobalData::FLAG_ID_SCRIPT_SP_001);
        if (cleared) GlobalData::SetFlag(GlobalData::FLAG_ID_CLEAR);
        for (FLAG f : flags) GlobalData::SetFlag(f);
    }

    // Input
    void Tap(platform::Vec2 world) {
        const platform::Vec2 px = m_engine->View().WorldToPixel(world);
        auto& in = platform::Input::Instance();
        m_engine->Frame(1.f / 60, [&] { in.MouseDown(0, px); });
        m_engine->Frame(1.f / 60, [&] { in.MouseUp(0, px); });
    }
    void Tap(const std::string& path) { Tap(Find(path)->WorldPosition()); }
    void TapTab(int no) { Tap(std::string(kAnswer) + "/Tabs/Tab" + std::to_string(no)); }
    void TapMask() { Tap(std::string(kAnswer) + "/Mask/Plate"); }
    // The menu from the game screen's button, then its answer button, as a player opens it.
    void OpenAnswers() {
        Tap("Interface/MenuButton");
        Frames(2);
        const bool cleared = GlobalData::IsFlag(GlobalData::FLAG_ID_CLEAR);
        Tap(cleared ? "Menu/MenuBG/Panel/AnswerButton2" : "Menu/MenuBG/Panel/AnswerButton");
        Frames(2);
        ASSERT_TRUE(Find(kScreen)->IsActiveInHierarchy()) << "the answer screen did not open";
    }
    void CloseAnswers() {
        Tap("AnswerPanel/BackButton");
        Frames(2);
    }

    // What the screen shows
    platform::SceneObject* Find(const std::string& path) const {
        platform::SceneObject* o = m_root->FindChild(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    std::vector<int> ShownEntries() const { return ShownChildren(m_sub->Object()); }
    // The entry on screen; -1 unless exactly one is.
    int ShownEntry() const {
        const auto shown = ShownEntries();
        return shown.size() == 1 ? shown[0] : -1;
    }
    std::vector<int> ShownTabs() const {
        const int entry = ShownEntry();
        return entry < 0 ? std::vector<int>{} : ShownChildren(m_sub->Object()->Child(size_t(entry)), 3);
    }
    std::vector<int> Highlights() const {
        std::vector<int> out;
        for (int i = 0; i < tundra::Answer::kTabCount; ++i)
            if (Find(std::string(kAnswer) + "/Tabs/Tab" + std::to_string(i) + "/Highlight")->IsActiveSelf())
                out.push_back(i);
        return out;
    }
    bool MaskShown() const { return Find(std::string(kAnswer) + "/Mask")->IsActiveSelf(); }
    // The labels of one tab of one entry of the content, in child order.
    std::vector<platform::TextLabel*> Labels(int entry, int tab) const {
        std::vector<platform::TextLabel*> out;
        Collect(m_sub->Object()->Child(size_t(entry))->Child(size_t(tab)), out);
        return out;
    }
    std::string TabText(int entry, int tab) const {
        std::string text;
        for (platform::TextLabel* l : Labels(entry, tab)) text += l->GetText() + "\n";
        return text;
    }
    static void Collect(platform::SceneObject* o, std::vector<platform::TextLabel*>& out) {
        if (auto* label = o->GetComponent<platform::TextLabel>()) out.push_back(label);
        for (const auto& c : o->Children()) Collect(c.get(), out);
    }
    // The item's name as the strip calls it, in the language in force.
    static std::string ItemName(int item) {
        return GlobalData::GetStringData("ST_INFO_" + tundra::KovMain::KovNumberString(item, 3, 10));
    }

    // Sound: the effect numbers the main object's channels are playing.
    void Hush() { scene_test::HushEffects(*m_game->GetMainScene()); }
    std::vector<int> Playing() { return scene_test::EffectsPlaying(*m_game->GetMainScene()); }

    platform::SceneObject* m_root = nullptr;
    GameMainScene* m_game = nullptr;
    tundra::Answer* m_answer = nullptr;
    tundra::AnswerSub* m_sub = nullptr;
};

}  // namespace answer_test
