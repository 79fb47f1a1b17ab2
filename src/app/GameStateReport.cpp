#include "app/GameStateReport.h"

#include "foundation/GlobalData.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StateReport.h"

namespace tundra {
namespace {

void CollectPlaying(const platform::SceneObject& o, nlohmann::json& out) {
    for (auto& c : o.Components())
        if (auto* source = dynamic_cast<platform::AudioSource*>(c.get()); source && source->IsPlaying())
            out.push_back(o.Path());
    for (auto& child : o.Children()) CollectPlaying(*child, out);
}

}  // namespace

void RegisterGameStateReport() {
    platform::StateReport::Register("GlobalData", [] {
        nlohmann::json flags = nlohmann::json::array();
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
            if (platform::AudioSystem::Instance().Mixer().GetFloat(parameter, &db)) mixer[parameter] = db;
        }
        return nlohmann::json{{"playing", playing}, {"mixer", mixer}};
    });
}

}  // namespace tundra
