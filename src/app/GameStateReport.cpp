/*
 * Registers three named sections with the state report: the game scene, the global flags and
 * settings, and the sound. Each is a callback that reads the live objects when it runs and keeps
 * nothing between calls, so registering them before any scene is loaded is fine. StateDump::Line
 * gathers the sections into the dump through StateReport::Collect.
 */
#include "app/GameStateReport.h"

#include "aids/DetailWindow.h"
#include "aids/ItemList.h"
#include "foundation/GlobalData.h"
#include "game/GameMainScene.h"
#include "game/QuizBG.h"
#include "game/QuizData.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StateReport.h"

namespace tundra {
namespace {

// Walks depth first, a parent before its children. The path is added once per playing source, so
// an object with two of them appears twice.
void CollectPlaying(const platform::SceneObject& o, nlohmann::json& out) {
    for (auto& c : o.Components())
        if (auto* source = dynamic_cast<platform::AudioSource*>(c.get()); source && source->IsPlaying())
            out.push_back(o.Path());
    for (auto& child : o.Children()) CollectPlaying(*child, out);
}

GameMainScene* FindGameScene(const platform::SceneObject& o) {
    if (auto* scene = o.GetComponent<GameMainScene>()) return scene;
    for (auto& child : o.Children())
        if (GameMainScene* scene = FindGameScene(*child)) return scene;
    return nullptr;
}

// What the player sees of the game scene: the view and its neighbours, the inventory,
// the detail window, the story playing and whether taps are blocked.
nlohmann::json GameSection() {
    GameMainScene* game = nullptr;
    // The assignment inside the condition leaves game null after a scene without a match, so the
    // search goes on to the next living scene and stops at the first hit.
    for (auto& scene : platform::SceneManager::Instance().Scenes())
        if (scene->IsAlive() && (game = FindGameScene(*scene->Root()))) break;
    // Without a game scene the section is a JSON null rather than an object full of zeros.
    if (!game) return nullptr;
    const QuizData* quiz = game->Quiz();
    const QuizBG* room = quiz ? quiz->GetBG() : nullptr;
    nlohmann::json items = nlohmann::json::array();
    // Stays -1 when the scene has no item list.
    int selected = -1;
    if (const ItemList* list = game->GetItemList()) {
        for (int32_t id : list->HeldItems()) items.push_back(id);
        selected = list->GetSelectId();
    }
    const DetailWindow* detail = game->GetDetailWindow();
    // The keys carry the same names as the fields of ExpectStep. Each pointer may be null, and
    // then its values fall back to 0, which for an arrow also means that it is not offered.
    return nlohmann::json{
        {"view", quiz ? quiz->GetBgNo() : 0},
        {"arrows",
         {{"left", room ? room->GetLeftBgNo() : 0},
          {"right", room ? room->GetRightBgNo() : 0},
          {"back", room ? room->GetBackBgNo() : 0}}},
        {"phase", game->Phase()},
        {"items", items},
        {"selected", selected},
        {"cards", game->GetCardNum()},
        {"detail", {{"status", detail ? detail->Status() : 0}, {"item", game->GetDetailWindowItemId()}}},
        {"story", game->PlayingStory()},
        {"blocked", game->IsClickNG()}};
}

}  // namespace

void RegisterGameStateReport() {
    platform::StateReport::Register("game", GameSection);
    platform::StateReport::Register("GlobalData", [] {
        nlohmann::json flags = nlohmann::json::array();
        // Lists only the numbers of the flags that are set, in ascending order: with just 3 and 10
        // set the result is [3,10].
        for (int n = 0; n < GlobalData::FLAG_MAX; ++n)
            if (GlobalData::IsFlag(GlobalData::FLAG_ID(n))) flags.push_back(n);
        return nlohmann::json{{"flags", flags},
                              {"bgNo", GlobalData::GetBgNo()},
                              {"settings",
                               {{"bgm", GlobalData::GetBGM()},
                                {"se", GlobalData::GetSE()},
                                {"fps", GlobalData::GetFps()},
                                {"scriptSkip", GlobalData::IsScriptSkip()},
                                {"langChange", int(GlobalData::GetLangChange())}}}};
    });
    // Which sources are sounding, so a test can hear a button without a sound card.
    platform::StateReport::Register("Audio", [] {
        nlohmann::json playing = nlohmann::json::array();
        for (auto& scene : platform::SceneManager::Instance().Scenes())
            if (scene->IsAlive()) CollectPlaying(*scene->Root(), playing);
        nlohmann::json mixer = nlohmann::json::object();
        for (const char* parameter : {"BGMVolume", "SEVolume"}) {
            float db = 0;
            // A parameter the mixer cannot supply is left out, so a missing key is distinct from a
            // level of 0.
            if (platform::AudioSystem::Instance().Mixer().GetFloat(parameter, &db)) mixer[parameter] = db;
        }
        return nlohmann::json{{"playing", playing}, {"mixer", mixer}};
    });
}

}  // namespace tundra
