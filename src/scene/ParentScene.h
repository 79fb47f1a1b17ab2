#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/SaveFileJobs.h"
#include "platform/core/Component.h"
#include "platform/input/KeyActions.h"
#include "scene/GLOBAL_SE_DEFINE.h"
#include "scene/SCENE_NO.h"
#include "script/KovScriptFunctionIds.h"

namespace platform {
class SceneObject;
class SoundClip;
class TextLabel;
}  // namespace platform

namespace tundra {

class BOMatScript;
class HouseBanner;
class KovScript;
class MainSceneClass;
class PurposeWindow;
struct ConditonFuncData;
struct KovScriptSetData;

// The base of every scene controller. At start it finds the shared objects of the main
// scene by name (fade "BOMat", main object on "MainSceneCamera", message window
// "PurposeWindow", house banner "MyBannerCanvas") and from then on is the controllers'
// only way to them. A controller started without the main scene runs detached: the
// forwarding operations do nothing and the queries answer so that every wait ends
// (fades count as finished, a window as answered with its second button).
//
// Controllers run ParentScene::Start() first in their own Start(). The per-frame step
// (delayed script sound, review prompt) is ParentScene::Update(), which a scene that
// plays stories runs at the start of its own Update().
//
// A scene that plays stories hands its script engine to ScriptInit, which registers the
// functions every scene offers to scripts, makes the scene's fade the engine's fade (none
// when detached, so a script's fades end at once) and answers the engine's sound
// requests. Scenes register functions of their own after it.
class ParentScene : public platform::Component, public platform::KeyActionHandler {
public:
    enum KOV_PLATFORM : int32_t {
        KOV_PLATFORM_UNKNOWN = 0,
        KOV_PLATFORM_WINDOWS = 1,
        KOV_PLATFORM_ANDROID = 2,
        KOV_PLATFORM_IOS = 3,
    };
    enum BGM_NO : int32_t {
        BGM_TITLE = 0,  // index 0 of the main object's music list
    };

    // The product id for the ad-order request and the house banner.
    static constexpr const char* HTML_ID = "Tundra512";
    static constexpr KOV_PLATFORM g_Platform = KOV_PLATFORM_ANDROID;
    static constexpr bool m_review = true;
    static constexpr bool m_google = true;
    static constexpr bool m_free = true;
    static constexpr bool m_debug = false;
    static constexpr float kSceneFadeTime = 0.5f;

    ParentScene();
    ~ParentScene() override;

    void Start() override;
    void Update(float dt) override;

    // Script function ids that every scene offers.
    using SCRIPT_FUNCTION_ID = KovScriptFunctionIds::SCRIPT_FUNCTION_ID;
    using enum KovScriptFunctionIds::SCRIPT_FUNCTION_ID;
    // A condition of the condition file with this measure compares the scene's kind.
    static constexpr int32_t kScriptCondSceneKind = 1000;
    // The review prompt's question.
    static constexpr const char* kReviewTextId = "ST_GAME001";

    // The options menu calls it on the current scene when it closes.
    virtual void MenuEnd() {}
    // Escape (the phone's back button): a scene closes its topmost panel or opens its
    // menu, through the buttons that do it on screen (platform::BackButton rows).
    bool OnBack() override { return false; }
    // The root of the scene this controller belongs to; null while it belongs to none.
    platform::SceneObject* SceneRoot() const;
    // Script function 6; scenes may take it over.
    virtual int32_t ScriptChangeSceneFunc(const KovScriptSetData& setData, void* scliptData);
    // What a condition of kind kScriptCondSceneKind compares: 0 for the game scene,
    // -1 for every other scene.
    virtual int32_t GetSceneKind() const { return -1; }

    // Script functions. Each takes the command's arguments and the registration's data
    // (the script engine) and answers a label, ADV_FUNCTION_RETURN_STOP or
    // ADV_FUNCTION_RETURN_CONTINUE. A function given fewer arguments than it reads does
    // nothing and goes on.
    void ScriptInit(KovScript* script);
    int32_t ScriptCharaOrderFunc(const KovScriptSetData& setData, void* scliptData);
    int32_t ScriptCharaAnimFunc(const KovScriptSetData& setData, void* scliptData);
    int32_t ScriptCheckAnimFunc(const KovScriptSetData& setData, void* scliptData);
    int32_t ScriptStartBGM(const KovScriptSetData& setData, void* scliptData);
    int32_t ScriptStopBGM(const KovScriptSetData& setData, void* scliptData);
    int32_t ScriptStartSe(const KovScriptSetData& setData, void* scliptData);
    int32_t ScriptCheckLanguageJp(const KovScriptSetData& setData, void* scliptData);
    int32_t ScriptCheckGoogle(const KovScriptSetData& setData, void* scliptData);
    int32_t PleaseReview(const KovScriptSetData& setData, void* scliptData);
    // The engine's sound requests: {kind, detail}. Answers 0.
    int32_t ScriptSePlay(const KovScriptSetData& setData, void* scliptData);
    // A condition function for the condition file: 1 when the condition holds, else 0.
    int32_t CheckScriptCond(const KovScriptSetData& setData, void* scliptData);
    // Only conditions of kind kScriptCondSceneKind can hold; with `anyScene` they hold
    // without comparing.
    bool CheckScriptCondition(const ConditonFuncData& condition, bool anyScene) const;
    // a = b, a != b, a > b, a >= b, a < b, a <= b for cond 1 to 6; false otherwise.
    static bool IsCond(int32_t a, int32_t b, int32_t cond);

    bool IsDetached() const { return !m_main_scene; }

    // Scene change
    void NextScene(SCENE_NO scene);
    // The scene's name; empty for a value that names no scene.
    static std::string GetSceneString(SCENE_NO scene);

    // Texts by string id in the language in force
    static void SetText(const std::string& nodeName, const std::string& textId);
    static void SetText(platform::TextLabel* text, const std::string& textId);

    // Save file, on the scene's current file job
    void StartLoadData() { m_file.StartLoadData(); }
    int CheckLoadData() { return m_file.CheckLoadData(); }
    void StartSaveData() { m_file.StartSaveData(); }
    SaveFileJobs& FileJobs() { return m_file; }

    // Message window
    void StartWindow(const std::string& text, int buttonNum, const std::vector<std::string>& buttonText);
    void StartYNWindow(const std::string& text);
    // -1 while open or closing; 0 first button (or the closing touch), 1 second. Detached: 1.
    int GetWindowSelectButton() const;
    void PurposeWindowSePlay(int no);

    // Fades
    void BWIn(float timer);
    void BlackOut(float timer);
    void WhiteOut(float timer);
    bool IsBWOIEnd() const;

    // Main object, loading and settings
    void SetLoadingVisible(bool visible);
    void SetDebugText(const std::string& text);
    // Clamps to 0..3, stores it and draws on every (fps + 1)-th display refresh.
    void SetFps(int fps);
    bool IsReview() const { return m_review; }

    // Music
    void BGMPlay(int no);
    void BGMPlay(std::shared_ptr<platform::SoundClip> clip);
    void BGMStop();
    void BGMPause(bool pause);
    void SetBGMVolume(float vol);
    bool IsBGMPlay() const;
    // Starts music `no` with a fade unless it is the music already asked for.
    void BGMFadePlay(int no);
    void BGMFadePlay(BGM_NO no) { BGMFadePlay(int(no)); }
    void BGMFadeStop();

    // Effects; a channel is one of the main object's effect sources.
    bool SEPlay(GLOBAL_SE_DEFINE seNo);
    bool SEPlay(GLOBAL_SE_DEFINE seNo, bool loop);
    bool SEPlay(std::shared_ptr<platform::SoundClip> clip);
    void SEPlay(int no, std::shared_ptr<platform::SoundClip> clip);
    void SEPlay(int no, GLOBAL_SE_DEFINE seNo);
    void SetSEVolume(float vol);
    bool IsSePlay(int no) const;
    bool IsAllSePlay() const;
    int GetSeNo() const;
    void SeAllLoopStop();
    void KetteiSePlay() { SEPlay(GLOBAL_SE_OK_NO); }
    void CancelSePlay() { SEPlay(GLOBAL_SE_CANCEL_NO); }
    void ClearSePlay() { SEPlay(GLOBAL_SE_CLEAR_NO); }
    void CursorSePlay() { SEPlay(GLOBAL_SE_CURSOR_NO); }

    // Ads. The game shows no ad-network banner or interstitial.
    void AdInit();
    void BannerStart() {}
    void TopBannerStart() {}
    void StartInter() {}
    void BannerStop() {}
    bool IsStopInter() const { return true; }
    void MyBannerStart();
    void MyBannerStop();
    // Without a banner object: not stopped, and successful, so nothing waits on it.
    bool IsMyBannerStop() const;
    bool IsMyBannerSuccess() const;

    // The shared objects found at start; none when detached.
    MainSceneClass* GetMainScene() const { return m_main_scene; }
    BOMatScript* GetBOMat() const { return m_bo; }
    PurposeWindow* GetPurposeWindow() const { return m_purposeWindow; }
    HouseBanner* GetMyBanner() const { return m_myBanner; }

    float m_scriptSeTimer = 0;  // seconds left before m_scriptSeNo plays
    int m_scriptSeNo = -1;      // delayed effect; -1 none
    bool m_scriptSkip = false;  // the player skips the story scene
    int m_reviewCheck = -2;     // -2 not asked in this story, -1 prompt open, 0 accepted, 1 declined

protected:
    BOMatScript* m_bo = nullptr;
    MainSceneClass* m_main_scene = nullptr;
    PurposeWindow* m_purposeWindow = nullptr;
    SaveFileJobs m_file;
    HouseBanner* m_myBanner = nullptr;
};

}  // namespace tundra
