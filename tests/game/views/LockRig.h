#pragma once
// The lock and machine views in a small game scene over the real main scene of a headless
// engine, so the effects they play are heard on the main object's channels. The switcher
// holds all 87 views: plain rooms except the views under test, which are built from the
// designed locks below (image selectors with five symbol pictures each, text labels for the
// digit and letter wheels) and the map game's pages. The game scene's own phases do not
// run; the rig wires the switcher and the strip as its init does.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "aids/ItemList.h"
#include "app/ComponentSetup.h"
#include "foundation/GlobalData.h"
#include "game/GameMainScene.h"
#include "game/QuizBG.h"
#include "game/QuizData.h"
#include "game/views/CodeLock.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/system/SystemLanguage.h"
#include "platform/ui/TextLabel.h"
#include "scene/EffectsHeard.h"
#include "scene/MainSceneClass.h"
#include "scene/SceneTestSupport.h"
#include "text/KovLanguage.h"

namespace lock_test {

using tundra::CodeLock;
using tundra::GameMainScene;
using tundra::GlobalData;
using FLAG = GlobalData::FLAG_ID;
using ITEM = GameMainScene::ITEM_ID;
using Sounds = std::vector<int>;

inline constexpr int kViewCount = 87;
inline constexpr int kSymbolsPerSelector = 5;
inline constexpr int kMapPages = 4;
inline constexpr const char* kMapMessage = "Put something on the map.";

// Every lock as the game's design states it, kept apart from the game's own table so
// that a wrong row there shows up as a lock that does not open. Sequence codes are the
// buttons in the order pressed, select codes the value of each selector from the first.
enum Kit { SEQ, IMG, DIG, LET };
struct LockCase {
    int view;
    Kit kit;
    std::vector<FLAG> required;
    std::vector<int> solution;
    FLAG flag;
    int target;
    std::string word;  // what the letter wheels spell when solved
};

inline void PrintTo(const LockCase& lock, std::ostream* os) { *os << "view " << lock.view; }

inline const std::vector<LockCase>& DesignedLocks() {
    using G = GlobalData;
    static const std::vector<LockCase> locks = {
        {61, SEQ, {}, {1, 0, 3, 2, 1, 0, 3, 3}, G::FLAG_ID_BG061_CLEAR, 9, ""},
        {62, IMG, {G::FLAG_ID_BG010_SET_ITEM}, {1, 0, 2}, G::FLAG_ID_BG062_CLEAR, 9, ""},
        {63, SEQ, {G::FLAG_ID_BG043_SET_ITEM}, {1, 3, 0, 2}, G::FLAG_ID_BG063_CLEAR, 9, ""},
        {64, LET, {G::FLAG_ID_BG029_SET_ITEM, G::FLAG_ID_BG030_SET_ITEM}, {0, 1, 1, 4, 2, 3}, G::FLAG_ID_BG064_CLEAR, 9,
         "ILLUST"},
        {65, IMG, {G::FLAG_ID_BG004_SET_ITEM}, {0, 2, 1, 1}, G::FLAG_ID_BG065_CLEAR, 9, ""},
        {66, IMG, {G::FLAG_ID_BG006_SET_ITEM}, {1, 1, 0, 1}, G::FLAG_ID_BG066_CLEAR, 9, ""},
        {67, IMG, {}, {1, 1, 0, 0}, G::FLAG_ID_BG067_CLEAR, 9, ""},
        {68, IMG, {G::FLAG_ID_SCRIPT_002}, {1, 4, 0, 2, 3, 2, 1, 0, 3, 4}, G::FLAG_ID_BG068_CLEAR, 12, ""},
        {69, SEQ, {G::FLAG_ID_SCRIPT_003}, {0, 3, 1, 5, 0}, G::FLAG_ID_BG069_CLEAR, 12, ""},
        {70, SEQ, {G::FLAG_ID_SCRIPT_004}, {0, 1, 0, 1, 1, 0, 0}, G::FLAG_ID_BG070_CLEAR, 12, ""},
        {71, DIG, {G::FLAG_ID_BG006_SET_ITEM, G::FLAG_ID_BG053_SET_ITEM}, {2, 3, 2, 5}, G::FLAG_ID_BG071_CLEAR, 16,
         "2325"},
        {72, LET, {G::FLAG_ID_SCRIPT_004}, {0, 5, 2, 4, 3, 1}, G::FLAG_ID_BG072_CLEAR, 16, "BYGONE"},
        {73, SEQ, {}, {0, 0, 1, 1, 1}, G::FLAG_ID_BG073_CLEAR, 31, ""},
        {74, DIG, {}, {6, 3, 1}, G::FLAG_ID_BG074_CLEAR, 31, "631"},
        {75, IMG, {}, {3, 3, 1, 1, 0, 0, 2, 1}, G::FLAG_ID_BG075_CLEAR, 33, ""},
        {76, IMG, {}, {0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0}, G::FLAG_ID_BG076_CLEAR, 43, ""},
        {77, IMG, {}, {0, 2, 1, 0}, G::FLAG_ID_BG077_CLEAR, 9, ""},
        {78, IMG, {}, {4, 2, 3, 0, 1}, G::FLAG_ID_BG078_CLEAR, 9, ""},
        {79, IMG, {}, {0, 3, 2}, G::FLAG_ID_BG079_CLEAR, 9, ""},
        {80, SEQ, {}, {0, 1, 0, 1, 1, 1}, G::FLAG_ID_BG080_CLEAR, 12, ""},
        {81, IMG, {}, {1, 0, 2, 3}, G::FLAG_ID_BG081_CLEAR, 12, ""},
        {82, LET, {}, {3, 4, 3, 0, 1}, G::FLAG_ID_BG082_CLEAR, 12, "RURAL"},
        {83, IMG, {}, {1, 0, 1, 0, 1}, G::FLAG_ID_BG083_CLEAR, 31, ""},
    };
    return locks;
}

inline const LockCase* DesignedLock(int view) {
    for (const LockCase& c : DesignedLocks())
        if (c.view == view) return &c;
    return nullptr;
}

// The taps that enter a code on a fresh kit: the presses in order, or v taps on a
// selector for the value v.
inline std::vector<int> TapsFor(const LockCase& lock) {
    if (lock.kit == SEQ) return lock.solution;
    std::vector<int> taps;
    for (int i = 0; i < int(lock.solution.size()); ++i) taps.insert(taps.end(), size_t(lock.solution[size_t(i)]), i);
    return taps;
}

// The game scene with its phases switched off.
class LockRigScene : public GameMainScene {
public:
    void Start() override {
        ParentScene::Start();
        BWIn(0);
        Quiz()->SetScene(this);
        GetItemList()->SetScene(this);
    }
    void Update(float) override {}
};

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(TUNDRA_TEST_FIXTURES) + "/../views/fixtures/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string ViewName(int no) {
    char name[8];
    std::snprintf(name, sizeof name, "BG%03d", no);
    return name;
}

class LockRig : public scene_test::EngineTest {
protected:
    static constexpr const char* kRigScene = "LockRig";

    void SetUp() override {
        EngineTest::SetUp();
        tundra::RegisterAllComponents();
        platform::ComponentRegistry::Instance().Register<LockRigScene>("LockRigScene");
        GlobalData::ResetSaveData();
        platform::SystemLanguage::SetOverride({"en-US"});
        tundra::KovLanguage::Reset();
        m_assets.PutAsset("string", std::string(R"([["ID", "JA", "EN"], ["ST_INFO_111", "地図に置こう。", ")") +
                                        kMapMessage + R"("]])");
        StartMainScene();
        GlobalData::Init();
        ASSERT_TRUE(FramesUntil([] { return GlobalData::IsLoad(); }));
    }
    void TearDown() override {
        EngineTest::TearDown();
        platform::SystemLanguage::ClearOverride();
        tundra::KovLanguage::Reset();
        GlobalData::ResetSaveData();
    }

    // Loads the rig; `selectors` overrides the number of selectors a lock view gets.
    void LoadRig(const std::map<int, int>& selectors = {}) {
        nlohmann::json scene = nlohmann::json::parse(ReadFixture("lock_rig.json"));
        for (auto& object : scene["objects"])
            if (object["name"] == "Quiz")
                for (int no = 1; no <= kViewCount; ++no) object["children"].push_back(View(no, selectors));
        m_assets.WriteScene(kRigScene, scene.dump());
        std::string error;
        platform::Scene* loaded = platform::SceneManager::Instance().LoadSceneNow(kRigScene, &error);
        ASSERT_NE(loaded, nullptr) << error;
        m_root = loaded->Root();
        m_scene = m_root->FindChild("Game")->GetComponent<LockRigScene>();
        Frames(2);
        ASSERT_FALSE(m_scene->IsDetached());
    }

    // Shows a view as the arrows and spots do, and lets it start.
    void Show(int no) {
        m_scene->ChangeBG(no);
        Frames(1);
    }
    CodeLock* Lock(int no) const { return dynamic_cast<CodeLock*>(m_scene->Quiz()->GetBG(no)); }
    int ShownView() const { return m_scene->Quiz()->GetBgNo(); }
    bool Blocked() const { return m_scene->IsClickNG(); }
    platform::SceneObject* Find(const std::string& path) const {
        platform::SceneObject* o = m_root->FindChild(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    bool Shown(const std::string& path) const { return Find(path)->IsActiveSelf(); }

    // The symbol picture an image selector shows; -1 for none, -2 for more than one.
    int ShownSymbol(int view, int selector) const {
        int shown = -1;
        const auto& symbols = Find("Quiz/" + ViewName(view) + "/Sel" + std::to_string(selector))->Children();
        for (size_t c = 0; c < symbols.size(); ++c)
            if (symbols[c]->IsActiveSelf()) shown = shown == -1 ? int(c) : -2;
        return shown;
    }
    std::string ShownText(int view, int selector) const {
        return Find("Quiz/" + ViewName(view) + "/Sel" + std::to_string(selector))
            ->GetComponent<platform::TextLabel>()
            ->GetText();
    }

    // Strip
    void Select(int itemId) {
        auto* list = m_scene->GetItemList();
        list->AddItemList(itemId);
        const auto& held = list->HeldItems();
        const auto at = std::find(held.begin(), held.end(), itemId);
        list->OnListClick(int(at - held.begin()));
        ASSERT_EQ(m_scene->GetSelectItem(), itemId);
    }
    std::vector<int> Held() const {
        const auto& held = m_scene->GetItemList()->HeldItems();
        return {held.begin(), held.end()};
    }

    // Sound: what the effect channels play, as effect numbers.
    void Hush() { scene_test::HushEffects(*m_scene->GetMainScene()); }
    Sounds Playing() { return scene_test::EffectsPlaying(*m_scene->GetMainScene()); }

    platform::SceneObject* m_root = nullptr;
    LockRigScene* m_scene = nullptr;

private:
    static nlohmann::json Names(const std::string& view, const std::string& prefix, int count) {
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < count; ++i) list.push_back("/Quiz/" + view + "/" + prefix + std::to_string(i));
        return list;
    }
    static nlohmann::json Pictures(const std::string& prefix, int count, bool image) {
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < count; ++i) {
            nlohmann::json o = {{"name", prefix + std::to_string(i)}};
            if (image) o["components"] = Components("Image");
            list.push_back(o);
        }
        return list;
    }

    // A list of one component: spelled out, as a braced single element is read as the
    // element itself by some compilers and as a list of it by others.
    static nlohmann::json Components(const char* type) {
        return nlohmann::json::array({nlohmann::json{{"type", type}}});
    }

    static nlohmann::json View(int no, const std::map<int, int>& selectors) {
        const std::string name = ViewName(no);
        nlohmann::json view = {{"name", name}, {"active", false}};
        nlohmann::json room = {{"type", "QuizBG"}};
        nlohmann::json children = nlohmann::json::array();
        if (const LockCase* lock = DesignedLock(no)) {
            room["type"] = name;
            const auto given = selectors.find(no);
            const int count = given != selectors.end() ? given->second : int(lock->solution.size());
            if (lock->kit == IMG) {
                room["m_img"] = Names(name, "Sel", count);
                for (int i = 0; i < count; ++i)
                    children.push_back({{"name", "Sel" + std::to_string(i)},
                                        {"children", Pictures("Sym", kSymbolsPerSelector, true)}});
            } else if (lock->kit != SEQ) {
                room["m_txt"] = Names(name, "Sel", count);
                for (int i = 0; i < count; ++i)
                    children.push_back(
                        {{"name", "Sel" + std::to_string(i)}, {"components", Components("TextLabel")}});
            }
        } else if (no == 86) {
            room = {{"type", name},        {"m_map", Names(name, "Map", kMapPages)},
                    {"m_item", Names(name, "Item", kMapPages)}, {"m_go", "/Quiz/BG086/Go"},
                    {"m_bo", "/Quiz/BG086/Bo"}};
            for (auto& o : Pictures("Map", kMapPages, true)) children.push_back(o);
            for (auto& o : Pictures("Item", kMapPages, true)) children.push_back(o);
            children.push_back({{"name", "Go"}, {"components", Components("Image")}});
            children.push_back({{"name", "Bo"}, {"active", false}, {"components", Components("Image")}});
        } else if (no == 87) {
            room = {{"type", name},
                    {"m_bg", {{"ref", "/Quiz/BG086"}, {"component", "BG086"}}},
                    {"m_img", Names(name, "Page", kMapPages)},
                    {"m_itemImg", Names(name, "Item", kMapPages)},
                    {"m_lrBtn", {"/Quiz/BG087/Prev", "/Quiz/BG087/Next"}}};
            for (auto& o : Pictures("Page", kMapPages, true)) children.push_back(o);
            for (auto& o : Pictures("Item", kMapPages, true)) children.push_back(o);
            children.push_back({{"name", "Prev"}});
            children.push_back({{"name", "Next"}});
        } else if (no == 84) {
            room["type"] = name;
        }
        view["components"] = nlohmann::json::array({room});
        view["children"] = children;
        return view;
    }
};

}  // namespace lock_test
