#pragma once
// The strip and the detail window in a small game scene (fixtures/AidsRig.json) over the
// real main scene of a headless engine, so the effects the scene base plays can be heard
// on the main object's channels. The game scene's own phases do not run: the rig wires
// the parts as the scene's init does and leaves the rebuild from the flags to the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "aids/DaishaList.h"
#include "aids/DetailWindow.h"
#include "aids/ItemList.h"
#include "aids/ItemListObject.h"
#include "app/ComponentSetup.h"
#include "foundation/GlobalData.h"
#include "game/GameMainScene.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/system/SystemLanguage.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "scene/EffectsHeard.h"
#include "scene/MainSceneClass.h"
#include "scene/SceneTestSupport.h"
#include "text/KovLanguage.h"

namespace aids_test {

using tundra::GameMainScene;
using tundra::GlobalData;
using ITEM = GameMainScene::ITEM_ID;
using FLAG = GlobalData::FLAG_ID;

// The game scene with its phases switched off.
class AidsRigScene : public GameMainScene {
public:
    void Start() override {
        ParentScene::Start();
        BWIn(0);  // the main scene starts covered; taps must reach the rig
        GetItemList()->SetScene(this);
        GetDetailWindow()->SetScene(this);
        GetDetailWindow()->SetCloseSePlayFunc([this] { CancelSePlay(); });
    }
    void Update(float) override {}
};

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(TUNDRA_TEST_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class AidsTest : public scene_test::EngineTest {
protected:
    static constexpr const char* kRigScene = "AidsRig";

    void SetUp() override {
        EngineTest::SetUp();
        tundra::RegisterAllComponents();
        platform::ComponentRegistry::Instance().Register<AidsRigScene>("AidsRigScene");
        GlobalData::ResetSaveData();
        platform::SystemLanguage::SetOverride({"en-US"});
        tundra::KovLanguage::Reset();
        InstallWindowAnimation();
        m_assets.PutAsset("string", ReadFixture("strings.json"));
        StartMainScene();
        GlobalData::Init();
        ASSERT_TRUE(FramesUntil([] { return GlobalData::IsLoad(); }));
        ASSERT_FALSE(GlobalData::GetStringData("ST_INFO_112").empty());
        m_assets.WriteScene(kRigScene, ReadFixture("AidsRig.json"));
        LoadRig();
    }
    void TearDown() override {
        EngineTest::TearDown();
        platform::SystemLanguage::ClearOverride();
        tundra::KovLanguage::Reset();
        GlobalData::ResetSaveData();
    }

    // The window's slide: the build's animation folder with the rig's controller added.
    void InstallWindowAnimation() {
        namespace fs = std::filesystem;
        const fs::path anim = m_assets.Dir() / "anim";
        const fs::path build = fs::read_symlink(anim);
        fs::remove(anim);
        fs::create_directory(anim);
        for (auto& e : fs::directory_iterator(build)) fs::create_symlink(e.path(), anim / e.path().filename());
        std::ofstream(anim / "AidsTestWindow.json") << ReadFixture("AidsTestWindow.json");
    }

    void LoadRig() {
        std::string error;
        platform::Scene* scene = platform::SceneManager::Instance().LoadSceneNow(kRigScene, &error);
        ASSERT_NE(scene, nullptr) << error;
        m_root = scene->Root();
        m_scene = m_root->FindChild("Game")->GetComponent<AidsRigScene>();
        m_list = m_scene->GetItemList();
        m_window = m_scene->GetDetailWindow();
        Frames(2);
        ASSERT_FALSE(m_scene->IsDetached());
    }
    // A new game scene over the same flags, rebuilt from them as the scene's init does.
    void Restart() {
        auto op = platform::SceneManager::Instance().UnloadSceneAsync(kRigScene);
        ASSERT_TRUE(FramesUntil([&] { return op->IsDone(); }));
        LoadRig();
        m_list->RestoreFromFlags();
    }

    // Input
    void Tap(platform::Vec2 world) {
        const platform::Vec2 px = m_engine->View().WorldToPixel(world);
        auto& in = platform::Input::Instance();
        m_engine->Frame(1.f / 60, [&] { in.MouseDown(0, px); });
        m_engine->Frame(1.f / 60, [&] { in.MouseUp(0, px); });
    }
    void Tap(const std::string& path) { Tap(Find(path)->WorldPosition()); }
    // The centre of the icon of an item held in the strip.
    void TapIcon(int itemId) { Tap(m_list->GetItemListObject(itemId)->Object()->WorldPosition()); }

    // Sound: what the effect channels play, as effect numbers.
    void Hush() { scene_test::HushEffects(*m_scene->GetMainScene()); }
    std::vector<int> Playing() { return scene_test::EffectsPlaying(*m_scene->GetMainScene()); }

    // Strip
    void Hold(std::initializer_list<int> items) {
        for (int id : items) m_scene->SetItemList(ITEM(id));
    }
    std::vector<int> Held() const { return {m_list->HeldItems().begin(), m_list->HeldItems().end()}; }
    // The icons shown, slot by slot.
    std::vector<int> ShownIcons() const {
        std::vector<int> out;
        for (const auto& slot : Find("Strip/Slots")->Children())
            for (const auto& child : slot->Children())
                if (auto* icon = child->GetComponent<tundra::ItemListObject>(); icon && child->IsActiveSelf())
                    out.push_back(icon->id);
        return out;
    }
    bool ArrowsEnabled(bool expected) const {
        const bool left = Find("Strip/Left")->GetComponent<platform::Button>()->IsInteractable();
        const bool right = Find("Strip/Right")->GetComponent<platform::Button>()->IsInteractable();
        EXPECT_EQ(left, right) << "the arrows go together";
        return left == expected && right == expected;
    }

    platform::SceneObject* SelectFrame() const { return m_root->FindDescendant("Select"); }

    // Window
    void OpenOn(int itemId) {
        ASSERT_TRUE(m_scene->StartDetailWindow(ITEM(itemId)));
        ASSERT_TRUE(FramesUntil([&] { return m_window->IsDraw(); }, 120));
    }
    void WaitClosed() { ASSERT_TRUE(FramesUntil([&] { return !m_window->IsOpen(); }, 120)); }
    std::string Info() const { return Find("Info")->GetComponent<platform::TextLabel>()->GetText(); }
    static std::string Text(const char* id) { return GlobalData::GetStringData(id); }
    bool Shown(const std::string& path) const { return Find(path)->IsActiveInHierarchy(); }
    platform::SceneObject* Find(const std::string& path) const {
        platform::SceneObject* o = m_root->FindChild(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    static std::string View(int itemId) {
        char name[32];
        std::snprintf(name, sizeof name, "Window/Panel/Items/Detail%03d", itemId);
        return name;
    }

    platform::SceneObject* m_root = nullptr;
    AidsRigScene* m_scene = nullptr;
    tundra::ItemList* m_list = nullptr;
    tundra::DetailWindow* m_window = nullptr;
};

}  // namespace aids_test
