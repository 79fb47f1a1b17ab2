/*
 * Gives a scene controller its access to the shared main-scene objects and the functions its
 * scripts may call. Start() looks those objects up once, and the forwarding methods then test the
 * stored pointer and pass the call on. ScriptInit() comes after Start(), because it hands the
 * stored fade to the engine, and it binds the script functions to this controller. Two of those
 * functions only leave state behind: a delayed sound in m_scriptSeNo and m_scriptSeTimer, and the
 * review prompt in m_reviewCheck. Update() finishes both, so a scene that runs scripts must call
 * it every frame.
 */
#include "scene/ParentScene.h"

#include <algorithm>

#include "BuildSettings.h"
#include "foundation/GLOBAL_DATA_CONST.h"
#include "foundation/GlobalData.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Screen.h"
#include "platform/system/OpenUrl.h"
#include "platform/ui/TextLabel.h"
#include "scene/BOMatScript.h"
#include "scene/GLOBAL_DATA_DEFINE.h"
#include "scene/MainSceneClass.h"
#include "scene/PurposeWindow.h"
#include "scene/SceneAds.h"
#include "script/KovScript.h"
#include "script/KovScriptChara.h"
#include "script/KovScriptFunc.h"
#include "script/KovScriptRecords.h"
#include "text/KovLanguage.h"

namespace tundra {
namespace {

// SCENE_NO -> scene name, by value.
constexpr const char* kSceneNames[] = {"BootScene", "TitleScene", "GameMainScene",
                                       "RankingScene", "CreditScene", "HelpScene"};
// GetSceneString indexes the table with the enum value, so six names require HELP_SCENE_ID to be
// 5. Only the count is checked here; the order of the names has to follow the enum by hand.
static_assert(std::size(kSceneNames) == HELP_SCENE_ID + 1, "one name for every SCENE_NO");

// Declared as int32_t, the return type of the script functions, so that both returns of the lambda
// in ScriptInit deduce the same type.
constexpr int32_t kContinue = ADV_FUNCTION_RETURN_CONTINUE;
constexpr int32_t kStop = ADV_FUNCTION_RETURN_STOP;

// The cast is unchecked: the pointer must be the KovScript that ScriptInit registered as the
// function's data.
KovScript* Engine(void* scliptData) { return static_cast<KovScript*>(scliptData); }

// The character a function names in its first argument; null when the command passed
// fewer than `args` arguments or names no registered character.
KovScriptChara* ArgChara(const KovScriptSetData& setData, void* scliptData, size_t args) {
    // `args` must be at least 1, since ints[0] is read right after this test. Callers that also
    // read ints[1] pass 2, which covers both reads.
    if (!scliptData || setData.ints.size() < args) return nullptr;
    return Engine(scliptData)->GetCharaData(setData.ints[0]);
}

// Null stands both for a missing object and for an object without the component, so Start() needs
// only one test for either case.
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
    // The three are kept together or not at all. If the fade and the main object are found but the
    // window is not, all three become null, so IsDetached(), which looks only at m_main_scene,
    // also speaks for the other two. The banner keeps whatever was found for it.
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

platform::SceneObject* ParentScene::SceneRoot() const {
    platform::Scene* scene = Object() ? Object()->OwnerScene() : nullptr;
    return scene ? scene->Root() : nullptr;
}

void ParentScene::Update(float dt) {
    // The timer has to drop below zero, not just reach it. A delay of 50 ms at 0.02 s per frame
    // goes 0.03, 0.01, -0.01 and plays on the third frame. Setting the number back to -1 keeps the
    // sound from playing again on the next frame.
    if (m_scriptSeNo >= 0) {
        m_scriptSeTimer -= dt;
        if (m_scriptSeTimer < 0) {
            SEPlay(GLOBAL_SE_DEFINE(m_scriptSeNo));
            m_scriptSeNo = -1;
        }
    }
    // Only an open prompt is polled. While the window is unanswered the result is -1, which falls
    // to the default case and leaves the state alone. A detached controller reads 1 here, so its
    // prompt counts as declined on the next Update() and the script is not held up.
    if (m_reviewCheck == -1) {
        switch (GetWindowSelectButton()) {
        case 1: m_reviewCheck = 1; break;
        case 0:
            // An unconfigured build has no store page to open.
            if (*GLOBAL_DATA_CONST::REVIEW_SITE) platform::OpenUrl(GLOBAL_DATA_CONST::REVIEW_SITE);
            // Set whether or not a page was opened, because PleaseReview stops the script for as
            // long as the state is negative.
            m_reviewCheck = 0;
            break;
        default: break;
        }
    }
}

// Script functions

void ParentScene::ScriptInit(KovScript* script) {
    if (!script) return;
    // The engine may outlive this controller (it lives on its own object); once the
    // controller is gone its functions do nothing and let the script go on.
    std::weak_ptr<const void> alive;
    if (Object()) alive = Object()->Lifetime();
    // An empty weak_ptr also reports expired. Without this flag, a controller that belongs to no
    // object would have all its functions skipped from the start.
    const bool guarded = Object() != nullptr;
    auto bind = [this, alive, guarded](int32_t (ParentScene::*fn)(const KovScriptSetData&, void*)) {
        return [this, alive, guarded, fn](const KovScriptSetData& d, void* s) {
            // This has to come before the call below, as `this` dangles once the controller is
            // destroyed. The captured copies belong to the lambda and stay readable.
            if (guarded && alive.expired()) return kContinue;
            return (this->*fn)(d, s);
        };
    };
    // The last argument comes back to the function as scliptData, which is what Engine() casts.
    script->SetFunction(bind(&ParentScene::ScriptCharaOrderFunc), SCRIPT_FUNC_CHARA_ORDER, script);
    script->SetFunction(bind(&ParentScene::ScriptCharaAnimFunc), SCRIPT_FUNC_CHARA_ANIM, script);
    script->SetFunction(bind(&ParentScene::ScriptCheckAnimFunc), SCRIPT_FUNC_CHECK_ANIM, script);
    // A pointer to a virtual member still dispatches on the object, so a scene's override of
    // ScriptChangeSceneFunc is the one that runs.
    script->SetFunction(bind(&ParentScene::ScriptChangeSceneFunc), SCRIPT_FUNC_CHANGE_SCENE, script);
    script->SetFunction(bind(&ParentScene::ScriptStartBGM), SCRIPT_FUNC_START_BGM, script);
    script->SetFunction(bind(&ParentScene::ScriptStopBGM), SCRIPT_FUNC_STOP_BGM, script);
    script->SetFunction(bind(&ParentScene::ScriptStartSe), SCRIPT_FUNC_START_SE, script);
    script->SetFunction(bind(&ParentScene::ScriptCheckLanguageJp), SCRIPT_FUNC_CHECK_LANGUAGE_JP, script);
    script->SetFunction(bind(&ParentScene::ScriptCheckGoogle), SCRIPT_FUNC_CHECK_GOOGLE, script);
    script->SetFunction(bind(&ParentScene::PleaseReview), SCRIPT_FUNC_PLEASE_REVIEW, script);
    // Passes the pointer as it is now, so Start() must already have run; before that, m_bo is null
    // even in a scene that has a fade.
    script->SetBwoiNode(m_bo);
    script->SetSeFunc(bind(&ParentScene::ScriptSePlay));  // the engine ignores its answer
    // Drops a delayed sound still waiting from an earlier script, so it cannot play into the new
    // one.
    m_scriptSeNo = -1;
}

int32_t ParentScene::ScriptCharaOrderFunc(const KovScriptSetData& setData, void* scliptData) {
    if (scliptData && !setData.ints.empty()) Engine(scliptData)->ChangeCharaOrder(setData.ints[0], -1);
    return kContinue;
}

int32_t ParentScene::ScriptCharaAnimFunc(const KovScriptSetData& setData, void* scliptData) {
    if (KovScriptChara* chara = ArgChara(setData, scliptData, 2)) chara->SetAnim(setData.ints[1]);
    return kContinue;
}

// Stops the script while CheckAnim answers true for the given animation. An unregistered character
// or a missing argument lets the script continue, so a bad command cannot hold it forever.
int32_t ParentScene::ScriptCheckAnimFunc(const KovScriptSetData& setData, void* scliptData) {
    KovScriptChara* chara = ArgChara(setData, scliptData, 2);
    return chara && chara->CheckAnim(setData.ints[1]) ? kStop : kContinue;
}

int32_t ParentScene::ScriptChangeSceneFunc(const KovScriptSetData&, void*) { return kContinue; }

int32_t ParentScene::ScriptStartBGM(const KovScriptSetData& setData, void*) {
    if (!setData.ints.empty()) BGMFadePlay(setData.ints[0]);
    return kContinue;
}

int32_t ParentScene::ScriptStopBGM(const KovScriptSetData&, void*) {
    BGMFadeStop();
    return kContinue;
}

// One argument plays the effect at once and leaves a waiting one untouched. Two arguments give the
// effect and a delay in milliseconds: {7, 1500} stores effect 7 with 1.5 seconds on the timer, and
// Update() plays it.
int32_t ParentScene::ScriptStartSe(const KovScriptSetData& setData, void*) {
    if (setData.ints.size() == 1) {
        SEPlay(GLOBAL_SE_DEFINE(setData.ints[0]));
    } else if (setData.ints.size() >= 2) {
        // One delayed sound at a time: a new one takes the place of the one waiting.
        m_scriptSeNo = setData.ints[0];
        m_scriptSeTimer = float(setData.ints[1]) / 1000.f;
    }
    return kContinue;
}

// The argument is the label to jump to when the language is Japanese; in any other language the
// script simply goes on to its next command.
int32_t ParentScene::ScriptCheckLanguageJp(const KovScriptSetData& setData, void*) {
    if (setData.ints.empty()) return kContinue;
    return KovLanguage::GetLang() == KOV_LANGUAGE_JA ? setData.ints[0] : kContinue;
}

// Works like the language check: the argument is the label taken when the flag is set.
int32_t ParentScene::ScriptCheckGoogle(const KovScriptSetData& setData, void*) {
    if (setData.ints.empty()) return kContinue;
    return GlobalData::IsFlag(GlobalData::FLAG_ID_SCRIPT_SP_002) ? setData.ints[0] : kContinue;
}

// Asked at most once per story: the state stays answered until the scene that plays
// stories sets it back to -2 for the next one.
int32_t ParentScene::PleaseReview(const KovScriptSetData&, void*) {
    // Only the first call opens the window. Moving the state to -1 lets further calls during the
    // wait pass over this block and answer kStop, until Update() stores 0 or 1.
    if (m_reviewCheck == -2) {
        m_reviewCheck = -1;
        StartYNWindow(GlobalData::GetStringData(kReviewTextId));
    }
    return m_reviewCheck < 0 ? kStop : kContinue;
}

// Kinds other than these two make no sound. Skipping the story mutes the page sound only; the
// select sound still plays.
int32_t ParentScene::ScriptSePlay(const KovScriptSetData& setData, void*) {
    const int32_t kind = setData.Arg(0, -1);
    if (kind == BUTTON_SELECT_SE) {
        SEPlay(GLOBAL_SE_OK_NO);
    } else if (kind == TEXT_SKIP_SE) {
        // Detail 1 only completed the typing or scrolled the window: no page turned.
        if (setData.Arg(1, -1) == 0 && !m_scriptSkip) SEPlay(GLOBAL_SE_PAGE_NO);
    }
    return 0;
}

int32_t ParentScene::CheckScriptCond(const KovScriptSetData& setData, void*) {
    return setData.condition && CheckScriptCondition(*setData.condition, false) ? 1 : 0;
}

bool ParentScene::CheckScriptCondition(const ConditonFuncData& condition, bool anyScene) const {
    if (condition.f != kScriptCondSceneKind) return false;
    // The scene's kind is the left operand. With n = 0 and ADV_CONDITION_BELOW, a scene of kind -1
    // passes and the game scene, kind 0, does not. With `anyScene` the operator is not looked at,
    // so even an unknown one holds.
    return anyScene || IsCond(GetSceneKind(), condition.n, condition.c);
}

bool ParentScene::IsCond(int32_t a, int32_t b, int32_t cond) {
    switch (cond) {
        case ADV_CONDITION_EQ: return a == b;
        case ADV_CONDITION_NOT_EQ: return a != b;
        case ADV_CONDITION_ABOVE: return a > b;
        case ADV_CONDITION_ABOVE_EQ: return a >= b;
        case ADV_CONDITION_BELOW: return a < b;
        case ADV_CONDITION_BELOW_EQ: return a <= b;
        default: return false;
    }
}

// Scene change

void ParentScene::NextScene(SCENE_NO scene) {
    if (m_main_scene) m_main_scene->NextScene(GetSceneString(scene));
}

std::string ParentScene::GetSceneString(SCENE_NO scene) {
    // Value 2 gives "GameMainScene", while -1 or 6 gives an empty string instead of reading
    // outside the table.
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
    // The order of the captions carries meaning: yes is button 0, which Update() takes as consent
    // to open the store page, and no is button 1.
    StartWindow(text, 2, {GlobalData::GetStringData("ST_YES"), GlobalData::GetStringData("ST_NO")});
}

int ParentScene::GetWindowSelectButton() const { return m_purposeWindow ? m_purposeWindow->GetWindowSelectButton() : 1; }

// Receives the button's index, not the window's stored answer. A window closed by touch reports 0
// and so gets the OK sound.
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
    // Despite its name, the value is a step and not a rate: larger means slower. An input of 5 is
    // stored as 3 and gives a count of 4, which is 15 frames per second on a 60 Hz display; 0
    // draws on every refresh.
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
    // Asking again for the current music leaves it running instead of fading it in anew, so scenes
    // and scripts can repeat the request freely. BGMPlay makes no such comparison here.
    if (m_main_scene && no != m_main_scene->GetBgmNo()) m_main_scene->BGMFadePlay(no, kSceneFadeTime);
}

void ParentScene::BGMFadeStop() {
    if (m_main_scene) m_main_scene->BGMFadeStop(kSceneFadeTime);
}

// Effects

bool ParentScene::SEPlay(GLOBAL_SE_DEFINE seNo) { return SEPlay(seNo, false); }

// False when detached, without trying to play anything; otherwise the main object's own answer.
bool ParentScene::SEPlay(GLOBAL_SE_DEFINE seNo, bool loop) { return m_main_scene && m_main_scene->SEPlay(int(seNo), loop); }

bool ParentScene::SEPlay(std::shared_ptr<platform::SoundClip> clip) {
    return m_main_scene && m_main_scene->SEPlay(std::move(clip), false);
}

void ParentScene::SEPlay(int no, std::shared_ptr<platform::SoundClip> clip) {
    if (m_main_scene) m_main_scene->SEPlay(no, std::move(clip), false);
}

// Here the first argument is the channel and the second the effect, whereas in SEPlay(seNo, loop)
// the effect comes first. The enum type is what tells the overloads apart, so a plain number for
// an effect needs the cast.
void ParentScene::SEPlay(int no, GLOBAL_SE_DEFINE seNo) {
    if (m_main_scene) m_main_scene->SEPlay(no, int(seNo), false);
}

void ParentScene::SetSEVolume(float vol) {
    if (m_main_scene) m_main_scene->SetSEVolume(vol);
}

bool ParentScene::IsSePlay(int no) const { return m_main_scene && m_main_scene->IsSePlay(no); }

bool ParentScene::IsAllSePlay() const { return m_main_scene && m_main_scene->IsAllSePlay(); }

// Detached answers -1, since 0 would be a usable number.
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
