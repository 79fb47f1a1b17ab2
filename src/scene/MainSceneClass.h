#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "scene/SoundList.h"

namespace platform {
class AssetHandle;
struct SceneOperation;
class AudioSource;
class SceneObject;
class SoundClip;
class TextLabel;
}  // namespace platform

namespace tundra {

class AdManager;
class KovHttp;

// The main object on "MainSceneCamera" in the main scene, which is never unloaded. It
// owns what must outlive a scene: the music source and the effect channels with their
// clip lists and mixer volumes, the switch between the scenes loaded over the main
// scene (one change per frame) with the loading animation, the debug label and the ad
// manager. Scene controllers reach it only through ParentScene.
//
// Audio sources on the object and below it are sorted at start: the first on the mixer
// group "BGM" plays the music; every other one is an effect channel, numbered in order.
class MainSceneClass : public platform::Component {
public:
    static constexpr int kDirectClipBgmNo = 9999;  // m_bgmNo for a clip played directly
    static constexpr const char* kFirstScene = "BootScene";

    MainSceneClass();
    ~MainSceneClass() override;

    void Describe(platform::Schema& s) override;
    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    // Scene switch and screen
    // The scene asked for when the main object starts; set before its first frame. A first
    // scene that is loaded already (with the main scene, before the first frame) becomes
    // the current scene as it is, never loaded twice.
    void SetFirstScene(const std::string& name) { m_firstScene = name; }
    const std::string& GetFirstScene() const { return m_firstScene; }
    void NextScene(const std::string& next);
    const std::string& CurrentScene() const { return m_scene; }
    const std::string& GetNextScene() const { return m_nextScene; }
    void SetLoadingVisible(bool visible);
    bool IsLoadingVisible() const;
    void SetDebugText(const std::string& text);
    void SetDebugTextActive(bool active);
    void SetRelease();
    // A resized window is fitted again, as at start, so nothing is ever cut off.
    void OnScreenSizeChanged();
    platform::Vec2 ScreenSize() const { return m_screenSize; }

    // Music
    void BGMPlay(int no);
    void BGMPlay(std::shared_ptr<platform::SoundClip> clip);
    void BGMFadePlay(int no, float t);
    void BGMFadePlay(std::shared_ptr<platform::SoundClip> clip, float t);
    void BGMStop();
    void BGMFadeStop(float t);
    void BGMPause(bool pause);
    bool IsBGMPlay() const;
    int GetBgmNo() const { return m_bgmNo; }
    // 1 is -2 dB and 0 is -80 dB (silent) on the exposed parameter "BGMVolume".
    void SetBGMVolume(float vol);
    // 1 is 0 dB and 0 is -80 dB on "SEVolume".
    void SetSEVolume(float vol);

    // Effects; a free channel is one that is not playing, searched from channel 0 up.
    int GetSeNo() const;
    void SEPlay(int no, std::shared_ptr<platform::SoundClip> clip, bool loop = false);
    void SEPlay(int no, int seNo, bool loop = false);
    bool SEPlay(std::shared_ptr<platform::SoundClip> clip, bool loop = false);
    bool SEPlay(int seNo, bool loop = false);
    void SeStop(int no);
    void SeAllLoopStop();
    bool IsSePlay(int no) const;
    bool IsAllSePlay() const;

    // Extra lists
    void SetSoundList(SoundList* list) { m_soundList = list; }
    SoundList* GetSoundList() const { return m_soundList; }
    // Builds the template at the address under this object; its SoundList is used once ready.
    void LoadSoundList(const std::string& name);

    // Ads: the order request with the product id, then the ad network's ids; the four
    // values of the second network are accepted and not used.
    void AdInit(const std::string& productId, const std::string& spotId1, const std::string& key1,
                const std::string& spotId2, const std::string& key2, const std::string& appId,
                const std::string& bannerId, const std::string& rewardId, const std::string& interId);
    void BannerStop() {}
    bool IsStopInter() const { return true; }
    AdManager* GetAdManager() const { return m_adClass.get(); }

    // Set-up access for code and tests.
    platform::AudioSource* BgmSource() const { return m_bgm; }
    const std::vector<platform::AudioSource*>& SeSources() const { return m_se; }
    SoundClipList& BgmData() { return m_bgmData; }
    SoundClipList& SeData() { return m_seData; }

private:
    // None for numbers below 0 and for numbers past both lists.
    std::shared_ptr<platform::SoundClip> BgmClip(int no);
    std::shared_ptr<platform::SoundClip> SeClip(int seNo);
    void SortAudioSources();
    void PollSoundList();

    float SCREEN_WIDTH = 540;
    float SCREEN_HEIGHT = 960;
    std::string m_firstScene = kFirstScene;
    std::string m_scene;
    std::string m_nextScene;
    std::shared_ptr<platform::SceneOperation> m_sceneLoad;  // until its first frame has run
    std::unique_ptr<AdManager> m_adClass;
    platform::SceneObject* m_loadingAnim = nullptr;
    platform::AudioSource* m_bgm = nullptr;
    std::vector<platform::AudioSource*> m_se;
    KovHttp* m_adHttp = nullptr;
    SoundClipList m_bgmData;
    SoundClipList m_seData;
    int m_bgmNo = -1;
    platform::TextLabel* m_debugText = nullptr;
    platform::Vec2 m_screenSize;
    SoundList* m_soundList = nullptr;
    std::shared_ptr<platform::AssetHandle> m_soundListLoad;
};

}  // namespace tundra
