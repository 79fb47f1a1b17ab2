#pragma once
// The game scene as the build ships it (assets/scenes/GameMainScene.json with every view,
// the interface strip, the warp panel and the card counter) over the real main scene and
// string table, entered at a chosen view with chosen flags, played through real taps and
// drags on the headless engine.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/ComponentSetup.h"
#include "foundation/GlobalData.h"
#include "foundation/KovFile.h"
#include "game/GameMainScene.h"
#include "game/OwnDataRig.h"
#include "game/QuizData.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/system/Paths.h"
#include "platform/system/SystemLanguage.h"
#include "platform/ui/TextLabel.h"
#include "scene/EffectsHeard.h"
#include "scene/MainSceneClass.h"
#include "scene/PurposeWindow.h"
#include "scene/SceneTestSupport.h"
#include "text/KovLanguage.h"

namespace warp_test {

using tundra::GameMainScene;
using tundra::GlobalData;
using FLAG = GlobalData::FLAG_ID;

class HouseGame : public gamescene_test::OwnDataRig {
protected:
    void SetUp() override {
        UseOwnData("warp");
        GlobalData::SetFlag(GlobalData::FLAG_ID_SCRIPT_001);  // no opening story
        StartAndLoad();
    }

    // The game scene resumed at `view` with these flags set too, until the player explores.
    void Enter(int view, std::initializer_list<FLAG> flags = {}) {
        for (FLAG f : flags) GlobalData::SetFlag(f);
        GlobalData::SetBgNo(view);
        std::string error;
        platform::Scene* scene = platform::SceneManager::Instance().LoadSceneNow("GameMainScene", &error);
        ASSERT_NE(scene, nullptr) << error;
        m_root = scene->Root();
        m_game = m_root->FindChild("GameMain")->GetComponent<GameMainScene>();
        ASSERT_NE(m_game, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return m_game->Phase() == GameMainScene::GAME_PARENT_SCENE_WAIT_PHASE; }))
            << "phase " << m_game->Phase();
        Frames(40);  // the fade-in, so nothing covers the screen
    }

    platform::SceneObject* Find(const std::string& path) const {
        platform::SceneObject* o = m_root->FindChild(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    bool Shown(const std::string& path) const { return Find(path)->IsActiveInHierarchy(); }
    int View() const { return m_game->Quiz()->GetBgNo(); }

    // Input, in world units
    void Down(platform::Vec2 at) {
        m_engine->Frame(1.f / 60, [&] { platform::Input::Instance().MouseDown(0, m_engine->View().WorldToPixel(at)); });
    }
    void MoveTo(platform::Vec2 at) {
        m_engine->Frame(1.f / 60, [&] { platform::Input::Instance().MouseMove(m_engine->View().WorldToPixel(at)); });
    }
    void Up() {
        auto& in = platform::Input::Instance();
        m_engine->Frame(1.f / 60, [&] { in.MouseUp(0, in.MousePosition()); });
    }
    void Tap(const std::string& path) {
        Down(Find(path)->WorldPosition());
        Up();
    }
    // Presses at `from`, moves by `by` in ten even steps and lifts there.
    void Drag(platform::Vec2 from, platform::Vec2 by) {
        Down(from);
        for (int i = 1; i <= 10; ++i) MoveTo(from + by * (float(i) / 10));
        Up();
    }

    // Sound: the effect numbers the main object's channels play now.
    void Hush() { scene_test::HushEffects(*m_game->GetMainScene()); }
    std::vector<int> Playing() const { return scene_test::EffectsPlaying(*m_game->GetMainScene()); }

    // The message window's text once it has opened; empty when none opened.
    std::string WindowText() {
        tundra::PurposeWindow* w = m_game->GetPurposeWindow();
        if (!FramesUntil([&] { return w->Status() == tundra::PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT; }, 90)) return "";
        return w->Object()->FindChild("Window/WindowText")->GetComponent<platform::TextLabel>()->GetText();
    }

    platform::SceneObject* m_root = nullptr;
    GameMainScene* m_game = nullptr;
};

}  // namespace warp_test
