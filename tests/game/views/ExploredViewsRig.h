#pragma once
// The game scene of the game-scene tests with the real room classes in its switcher:
// views 1 to 60 are the classes of the explored views and cabinets (without pictures,
// unless fixtures/ev_views.json gives a view its objects), 61 to 87 the plain base. The
// tests set flags, select items and tap spots as the view's buttons would, and hear which
// effects the main scene's channels play.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "GameMainSceneRig.h"
#include "aids/DetailWindow.h"
#include "aids/ItemList.h"
#include "platform/audio/AudioSource.h"
#include "scene/MainSceneClass.h"
#include "scene/PurposeWindow.h"

namespace views_test {

using tundra::GlobalData;
using FLAG_ID = GlobalData::FLAG_ID;
using ITEM = tundra::GameMainScene::ITEM_ID;
using namespace tundra;  // the effect numbers

inline std::string ViewName(int no) {
    char name[8];
    std::snprintf(name, sizeof name, "BG%03d", no);
    return name;
}

class ExploredViewsRig : public gamescene_test::GameSceneRig {
protected:
    static constexpr int kViewCount = 87;
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        GameSceneRig::SetUp();
        nlohmann::json scene = nlohmann::json::parse(m_fixture);
        std::ifstream in(std::string(TUNDRA_TEST_FIXTURES) + "/../views/fixtures/ev_views.json");
        const nlohmann::json placed = nlohmann::json::parse(in)["views"];
        for (auto& object : scene["objects"]) {
            if (object.value("name", "") != "Quiz") continue;
            nlohmann::json children = nlohmann::json::array();
            for (int no = 1; no <= kViewCount; ++no) {
                nlohmann::json view = {{"name", ViewName(no)},
                                       {"active", false},
                                       {"components", nlohmann::json::array({nlohmann::json{{"type", no <= 60 ? ViewName(no) : "QuizBG"}}})}};
                for (auto& p : placed)
                    if (p["name"] == ViewName(no)) view = p;
                children.push_back(view);
            }
            object["children"] = children;
        }
        m_assets.WriteScene("BootScene", scene.dump());
        m_assets.PutAsset("string", R"([["ID", "JA", "EN"], ["ST_INFO_102", "火がいる。", "It needs a flame."],
            ["ST_INFO_103", "何かを置く場所だ。", "Something goes here."],
            ["ST_INFO_107", "硬貨の口だ。", "A slot for a coin."], ["ST_GAME003", "もう一度?", "Again?"]])");
        StartGameToRooms();
    }

    // Only the given flags (and the stories of the house already seen), as a fresh record.
    void OnlyFlags(std::initializer_list<FLAG_ID> flags) {
        GlobalData::ResetSaveData();
        for (FLAG_ID f : {GlobalData::FLAG_ID_SCRIPT_001, GlobalData::FLAG_ID_SCRIPT_002,
                          GlobalData::FLAG_ID_SCRIPT_003, GlobalData::FLAG_ID_SCRIPT_004})
            GlobalData::SetFlag(f);
        for (FLAG_ID f : flags) GlobalData::SetFlag(f);
    }
    // The strip holds this item alone, selected.
    void Select(int item) {
        tundra::ItemList* list = game->GetItemList();
        const auto held = list->HeldItems();
        for (int id : held) list->DeleteItemList(id);
        if (item <= 0) return;
        list->AddItemList(item);
        list->OnListClick(0);
        ASSERT_EQ(game->GetSelectItem(), item);
    }
    bool Holds(int item) const {
        for (int id : game->GetItemList()->HeldItems())
            if (id == item) return true;
        return false;
    }

    tundra::QuizBG* View(int no) const { return game->Quiz()->GetBG(no); }
    int Current() const { return game->Quiz()->GetBgNo(); }
    void Tap(int no, int spot) { View(no)->OnClick(spot); }
    void Enter(int no) { game->ChangeBG(no); }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) Step(kFrame);
    }
    bool Blocked() const { return game->IsClickNG(); }

    // Effects: silence every channel, then hear which effects have started since.
    void Quiet() {
        for (platform::AudioSource* channel : game->GetMainScene()->SeSources()) channel->Stop();
    }
    std::set<int> Heard() const {
        std::set<int> heard;
        tundra::MainSceneClass* main = game->GetMainScene();
        for (platform::AudioSource* channel : main->SeSources()) {
            if (!channel->IsPlaying()) continue;
            for (int se = 0; se < GLOBAL_SE_COUNT; ++se)
                if (channel->Clip() && channel->Clip() == main->SeData().Get(se)) heard.insert(se);
        }
        return heard;
    }
    bool HeardOnly(int se) const { return Heard() == std::set<int>{se}; }
    // The yes/no window's answer, as a tap on its button.
    void Answer(int button) {
        ASSERT_TRUE(FramesUntil([&] { return game->GetPurposeWindow()->Status() == tundra::PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT; }, 120));
        game->GetPurposeWindow()->OnClickButton(button);
        ASSERT_TRUE(FramesUntil([&] { return game->GetWindowSelectButton() != -1; }, 120));
    }
    platform::SceneObject* Part(int view, const std::string& child) const {
        return View(view)->Object()->FindChild(child);
    }
};

}  // namespace views_test
