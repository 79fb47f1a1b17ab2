#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/SaveFileJobs.h"
#include "platform/core/Component.h"
#include "scene/GLOBAL_SE_DEFINE.h"
#include "scene/SCENE_NO.h"

namespace platform {
class SoundClip;
class TextLabel;
}  // namespace platform

namespace tundra {

class BOMatScript;
class HouseBanner;
class MainSceneClass;
class PurposeWindow;
struct KovScriptSetData;

// The base of every scene controller. At start it finds the shared objects of the main
// scene by name (fade "BOMat", main object on "MainSceneCamera", message window
// "PurposeWindow", house banner "MyBannerCanvas") and from then on is the controllers'
// only way to them. A controller started without the main scene runs detached: the
// forwarding operations do nothing and the queries answer so that every wait ends
// (fades count as finished, a window as answered with its second button).
//
// Controllers run ParentScene::Start() first in their own Start(). The per-frame step
// (delayed script sound, review prompt) is ParentScene::Update(), which only the game
// scene runs, at the start of its own Update().
class ParentScene : public platform::Component {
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

    // The options menu calls it on the current scene when it closes.
    virtual void MenuEnd() {}
    // Script function 6; scenes may take it over.
    virtual int32_t ScriptChangeSceneFunc(const KovScriptSetData& setData, void* scliptData);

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
