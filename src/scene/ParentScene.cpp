#include "scene/ParentScene.h"

#include <algorithm>

#include "BuildSettings.h"
#include "foundation/GLOBAL_DATA_CONST.h"
#include "foundation/GlobalData.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Screen.h"
#include "platform/system/OpenUrl.h"
#include "platform/ui/TextLabel.h"
#include "scene/BOMatScript.h"
#include "scene/GLOBAL_DATA_DEFINE.h"
#include "scene/MainSceneClass.h"
#include "scene/PurposeWindow.h"
#include "scene/SceneAds.h"
#include "script/KovScriptFunc.h"
#include "script/KovScriptRecords.h"

namespace tundra {
namespace {

// SCENE_NO -> scene name, by value.
constexpr const char* kSceneNames[] = {"BootScene", "TitleScene", "GameMainScene",
                                       "RankingScene", "CreditScene", "HelpScene"};
static_assert(std::size(kSceneNames) == HELP_SCENE_ID + 1, "one name for every SCENE_NO");

template <class T>
T* FindComponent(const char* objectName) {
    platform::SceneObject* o = platform::SceneManager::Instance().Find(objectName);
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

ParentScene::ParentScene() = default;
ParentScene::~ParentScene() = default;

void ParentScene::Start() {
    // A missing banner only means no banner; the other three decide whether the scene
    // runs attached.
    m_myBanner = nullptr;
    if (platform::SceneObject* canvas = platform::SceneManager::Instance().Find("MyBannerCanvas"))
        m_myBanner = FindHouseBanner(*canvas);
    if (m_myBanner) m_myBanner->InitPos(GLOBAL_DATA_DEFINE::STANDARD_WIDTH, GLOBAL_DATA_DEFINE::STANDARD_HEIGHT);
    m_bo = FindComponent<BOMatScript>("BOMat");
    m_main_scene = FindComponent<MainSceneClass>("MainSceneCamera");
    m_purposeWindow = FindComponent<PurposeWindow>("PurposeWindow");
    if (!m_bo || !m_main_scene || !m_purposeWindow) {
        m_bo = nullptr;
        m_main_scene = nullptr;
        m_purposeWindow = nullptr;
        return;
    }
    // The window outlives this scene: once the controller is gone its sound callback
    // must do nothing, since the next controller may not have replaced it yet.
    m_purposeWindow->SetSePlayCallback([this, alive = Object()->Lifetime()](int no) {
        if (!alive.expired()) PurposeWindowSePlay(no);
    });
}

void ParentScene::Update(float dt) {
    if (m_scriptSeNo >= 0) {
        m_scriptSeTimer -= dt;
        if (m_scriptSeTimer < 0) {
            SEPlay(GLOBAL_SE_DEFINE(m_scriptSeNo));
            m_scriptSeNo = -1;
        }
    }
    if (m_reviewCheck == -1) {
        switch (GetWindowSelectButton()) {
        case 1: m_reviewCheck = 1; break;
        case 0:
            // An unconfigured build has no store page to open.
            if (*GLOBAL_DATA_CONST::REVIEW_SITE) platform::OpenUrl(GLOBAL_DATA_CONST::REVIEW_SITE);
            m_reviewCheck = 0;
            break;
        default: break;
        }
    }
}

int32_t ParentScene::ScriptChangeSceneFunc(const KovScriptSetData&, void*) { return ADV_FUNCTION_RETURN_CONTINUE; }

// Scene change

void ParentScene::NextScene(SCENE_NO scene) {
    if (m_main_scene) m_main_scene->NextScene(GetSceneString(scene));
}

std::string ParentScene::GetSceneString(SCENE_NO scene) {
    if (scene < 0 || scene >= int(std::size(kSceneNames))) return {};
    return kSceneNames[scene];
}

// Texts

void ParentScene::SetText(const std::string& nodeName, const std::string& textId) {
    platform::SceneObject* o = platform::SceneManager::Instance().Find(nodeName);
    if (o) SetText(o->GetComponent<platform::TextLabel>(), textId);
}

void ParentScene::SetText(platform::TextLabel* text, const std::string& textId) {
    if (text) text->SetText(GlobalData::GetStringData(textId));
}

// Message window

void ParentScene::StartWindow(const std::string& text, int buttonNum, const std::vector<std::string>& buttonText) {
    if (m_purposeWindow) m_purposeWindow->StartWindow(text, buttonNum, buttonText);
}

void ParentScene::StartYNWindow(const std::string& text) {
    StartWindow(text, 2, {GlobalData::GetStringData("ST_YES"), GlobalData::GetStringData("ST_NO")});
}

int ParentScene::GetWindowSelectButton() const { return m_purposeWindow ? m_purposeWindow->GetWindowSelectButton() : 1; }

void ParentScene::PurposeWindowSePlay(int no) { SEPlay(no == 0 ? GLOBAL_SE_OK_NO : GLOBAL_SE_CANCEL_NO); }

// Fades

void ParentScene::BWIn(float timer) {
    if (m_bo) m_bo->In(timer);
}

void ParentScene::BlackOut(float timer) {
    if (m_bo) m_bo->BlackOut(timer);
}

void ParentScene::WhiteOut(float timer) {
    if (m_bo) m_bo->WhiteOut(timer);
}

bool ParentScene::IsBWOIEnd() const { return !m_bo || m_bo->IsEnd(); }

// Main object, loading and settings

void ParentScene::SetLoadingVisible(bool visible) {
    if (m_main_scene) m_main_scene->SetLoadingVisible(visible);
}

void ParentScene::SetDebugText(const std::string& text) {
    if (m_main_scene) m_main_scene->SetDebugText(text);
}

void ParentScene::SetFps(int fps) {
    fps = std::clamp(fps, 0, 3);
    GlobalData::SetFps(fps);
    platform::Screen::SetVSyncCount(fps + 1);
}

// Music

void ParentScene::BGMPlay(int no) {
    if (m_main_scene) m_main_scene->BGMPlay(no);
}

void ParentScene::BGMPlay(std::shared_ptr<platform::SoundClip> clip) {
    if (m_main_scene) m_main_scene->BGMPlay(std::move(clip));
}

void ParentScene::BGMStop() {
    if (m_main_scene) m_main_scene->BGMStop();
}

void ParentScene::BGMPause(bool pause) {
    if (m_main_scene) m_main_scene->BGMPause(pause);
}

void ParentScene::SetBGMVolume(float vol) {
    if (m_main_scene) m_main_scene->SetBGMVolume(vol);
}

bool ParentScene::IsBGMPlay() const { return m_main_scene && m_main_scene->IsBGMPlay(); }

void ParentScene::BGMFadePlay(int no) {
    if (m_main_scene && no != m_main_scene->GetBgmNo()) m_main_scene->BGMFadePlay(no, kSceneFadeTime);
}

void ParentScene::BGMFadeStop() {
    if (m_main_scene) m_main_scene->BGMFadeStop(kSceneFadeTime);
}

// Effects

bool ParentScene::SEPlay(GLOBAL_SE_DEFINE seNo) { return SEPlay(seNo, false); }

bool ParentScene::SEPlay(GLOBAL_SE_DEFINE seNo, bool loop) { return m_main_scene && m_main_scene->SEPlay(int(seNo), loop); }

bool ParentScene::SEPlay(std::shared_ptr<platform::SoundClip> clip) {
    return m_main_scene && m_main_scene->SEPlay(std::move(clip), false);
}

void ParentScene::SEPlay(int no, std::shared_ptr<platform::SoundClip> clip) {
    if (m_main_scene) m_main_scene->SEPlay(no, std::move(clip), false);
}

void ParentScene::SEPlay(int no, GLOBAL_SE_DEFINE seNo) {
    if (m_main_scene) m_main_scene->SEPlay(no, int(seNo), false);
}

void ParentScene::SetSEVolume(float vol) {
    if (m_main_scene) m_main_scene->SetSEVolume(vol);
}

bool ParentScene::IsSePlay(int no) const { return m_main_scene && m_main_scene->IsSePlay(no); }

bool ParentScene::IsAllSePlay() const { return m_main_scene && m_main_scene->IsAllSePlay(); }

int ParentScene::GetSeNo() const { return m_main_scene ? m_main_scene->GetSeNo() : -1; }

void ParentScene::SeAllLoopStop() {
    if (m_main_scene) m_main_scene->SeAllLoopStop();
}

// Ads

void ParentScene::AdInit() {
    if (!m_main_scene) return;
    namespace bs = BuildSettings;
    m_main_scene->AdInit(HTML_ID, bs::AD2_SPOT_ID1, bs::AD2_KEY1, bs::AD2_SPOT_ID2, bs::AD2_KEY2, bs::AD_APP_ID,
                         bs::AD_BANNER_ID, bs::AD_REWARD_ID, bs::AD_INTER_ID);
    m_main_scene->SetRelease();
}

// The banner takes its server's base address from the build's settings.
void ParentScene::MyBannerStart() {
    if (m_myBanner) m_myBanner->BannerStart(HTML_ID, m_google, m_debug);
}

void ParentScene::MyBannerStop() {
    if (m_myBanner) m_myBanner->BannerStop();
}

bool ParentScene::IsMyBannerStop() const { return m_myBanner && m_myBanner->IsStop(); }

bool ParentScene::IsMyBannerSuccess() const { return !m_myBanner || m_myBanner->IsSuccess(); }

}  // namespace tundra
