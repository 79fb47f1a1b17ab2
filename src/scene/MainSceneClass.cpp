/*
 * Runs the services that stay up while other scenes come and go: scene switching, music, sound
 * effects, the extra sound list and the ad manager. NextScene and LoadSoundList only start a
 * request; Update picks up finished loads and carries out a pending scene change. Sound numbers
 * run through the object's own clip list first and then on into the extra list. Start has to sort
 * the audio sources before anything can be heard, since the play methods make no sound without a
 * music source or an effect channel.
 */
#include "scene/MainSceneClass.h"

#include "ads/KovHttp.h"
#include "platform/assets/AssetLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"
#include "platform/input/FramePacer.h"
#include "platform/input/Screen.h"
#include "platform/ui/TextLabel.h"
#include "scene/CameraAwake.h"
#include "scene/GLOBAL_SE_DEFINE.h"
#include "scene/SceneAds.h"

namespace tundra {
namespace {

constexpr const char* kBgmGroup = "BGM";
constexpr const char* kSeGroup = "SE";
// The main scene's fade, message window and loading mark stay above every scene
// loaded over it.
constexpr int kMainSceneSortOrder = 100;

// Visits an object's own components before its children, depth first. This order decides which
// source becomes the music source and how the effect channels are numbered, so moving objects in
// the scene renumbers the channels.
void CollectSources(platform::SceneObject& o, std::vector<platform::AudioSource*>& out) {
    for (auto& c : o.Components())
        if (auto* source = dynamic_cast<platform::AudioSource*>(c.get())) out.push_back(source);
    for (auto& child : o.Children()) CollectSources(*child, out);
}

bool Playable(const std::shared_ptr<platform::SoundClip>& clip) { return clip && !clip->IsEmpty(); }

}  // namespace

// Constructor and destructor are defined here because the header only declares AdManager, and the
// unique_ptr needs the complete type to delete it.
MainSceneClass::MainSceneClass() = default;
MainSceneClass::~MainSceneClass() = default;

void MainSceneClass::Describe(platform::Schema& s) {
    s.Float("SCREEN_WIDTH", SCREEN_WIDTH);
    s.Float("SCREEN_HEIGHT", SCREEN_HEIGHT);
    s.StringList("m_bgmData", m_bgmData.Paths());
    // Without a list in the scene data the game's effect table is used.
    s.StringList("m_seData", m_seData.Paths());
    s.Ref("m_adHttp", m_adHttp);
    s.String("m_firstScene", m_firstScene);
}

void MainSceneClass::Awake() {
    if (m_seData.Size() == 0) {
        std::vector<std::string> table;
        // Filled in number order, so that index n of the list is effect n.
        for (int n = 0; n < GLOBAL_SE_COUNT; ++n) table.push_back(GlobalSeClipPath(n));
        m_seData.SetPaths(std::move(table));
    }
    if (!m_adHttp) m_adHttp = Object()->GetComponent<KovHttp>();
    if (platform::Scene* scene = Object()->OwnerScene()) scene->SetSortOrder(kMainSceneSortOrder);
    auto& mixer = platform::AudioSystem::Instance().Mixer();
    // SetBGMVolume and SetSEVolume write to these two names, so the strings must match theirs.
    mixer.ExposeParameter("BGMVolume", kBgmGroup);
    mixer.ExposeParameter("SEVolume", kSeGroup);
}

void MainSceneClass::Start() {
    // Recorded at start so that Update refits the camera only when the size changes later.
    m_screenSize = {float(platform::Screen::Width()), float(platform::Screen::Height())};
    CameraAwake::SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    SortAudioSources();
    auto& scenes = platform::SceneManager::Instance();
    m_loadingAnim = scenes.Find("LoadingAnim");
    if (platform::SceneObject* debug = scenes.Find("DebugText")) m_debugText = debug->GetComponent<platform::TextLabel>();
    m_adClass = CreateAdManager();
    m_nextScene = m_firstScene;
    // With m_scene equal to m_nextScene, Update sees nothing to switch. If the scene is not loaded
    // yet, m_scene stays empty and the first Update loads it.
    if (!m_firstScene.empty() && scenes.GetScene(m_firstScene)) m_scene = m_firstScene;
}

void MainSceneClass::SortAudioSources() {
    std::vector<platform::AudioSource*> sources;
    CollectSources(*Object(), sources);
    m_bgm = nullptr;
    m_se.clear();
    for (platform::AudioSource* source : sources) {
        if (source->MixerGroup() == kBgmGroup) {
            // A further source on the music group is left out of both the music and the effect
            // channels.
            if (!m_bgm) m_bgm = source;
        } else {
            m_se.push_back(source);
        }
    }
}

void MainSceneClass::Update(float) {
    if (m_adClass) m_adClass->Update();
    PollSoundList();
    const platform::Vec2 screen{float(platform::Screen::Width()), float(platform::Screen::Height())};
    if (screen.x != m_screenSize.x || screen.y != m_screenSize.y) {
        m_screenSize = screen;
        OnScreenSizeChanged();
    }
    // Handled before the switch below, which may put a new operation into m_sceneLoad.
    if (m_sceneLoad && m_sceneLoad->IsDone()) {
        m_sceneLoad.reset();
        platform::FramePacer::NextFrameAtOnce();  // the new scene's first picture
    }
    // Only the last name asked for counts: a request for A followed by B before this point loads
    // just B, and asking for the current scene again cancels a pending change.
    if (m_scene != m_nextScene) {
        // Update shows the loading mark but does not hide it; that takes a call of
        // SetLoadingVisible(false).
        SetLoadingVisible(true);
        auto& scenes = platform::SceneManager::Instance();
        if (!m_scene.empty()) scenes.UnloadSceneAsync(m_scene);
        m_scene = m_nextScene;
        // An empty name is a valid request: it unloads the current scene and loads nothing in its
        // place.
        if (!m_scene.empty()) {
            m_sceneLoad = scenes.LoadSceneAsync(m_scene);
            platform::FramePacer::NextFrameAtOnce();  // the load is carried out next frame
        }
    }
}

// Scene switch and screen

void MainSceneClass::NextScene(const std::string& next) {
    m_nextScene = next;
    // The switch is made on the main object's next frame: no reason to wait a frame for it.
    if (m_nextScene != m_scene) platform::FramePacer::NextFrameAtOnce();
}

void MainSceneClass::SetLoadingVisible(bool visible) {
    if (m_loadingAnim) m_loadingAnim->SetActive(visible);
}

void MainSceneClass::OnScreenSizeChanged() { CameraAwake::SetMainCamera(); }

bool MainSceneClass::IsLoadingVisible() const { return m_loadingAnim && m_loadingAnim->IsActiveSelf(); }

void MainSceneClass::SetDebugText(const std::string& text) {
    if (m_debugText) m_debugText->SetText(text);
}

void MainSceneClass::SetDebugTextActive(bool active) {
    if (m_debugText) m_debugText->Object()->SetActive(active);
}

void MainSceneClass::SetRelease() { SetDebugTextActive(false); }

// Music

std::shared_ptr<platform::SoundClip> MainSceneClass::BgmClip(int no) {
    if (no < 0) return nullptr;
    SoundClipList* list = &m_bgmData;
    if (no >= m_bgmData.Size()) {
        if (!m_soundList) return nullptr;
        list = &m_soundList->m_bgmData;
        // With 5 pieces in the object's own list, number 7 becomes entry 2 of the extra list.
        no -= m_bgmData.Size();
    }
    // A piece of music takes a frame or more to decode: it is decoded on a worker, and
    // the list finds it in the clip cache. The music source starts it once it is ready.
    if (no < list->Size() && !list->Paths()[size_t(no)].empty())
        platform::SoundClip::LoadInBackground(list->Paths()[size_t(no)]);
    return list->Get(no);
}

void MainSceneClass::BGMPlay(int no) {
    if (no < 0) return;
    if (auto clip = BgmClip(no); Playable(clip)) BGMPlay(std::move(clip));
    // Must follow the call above, because the overload taking a clip sets m_bgmNo to
    // kDirectClipBgmNo. The number is recorded even when no playable clip was found, and the
    // source is then left as it was.
    m_bgmNo = no;
}

void MainSceneClass::BGMPlay(std::shared_ptr<platform::SoundClip> clip) {
    if (!m_bgm) return;
    m_bgm->SetClip(std::move(clip));
    // An earlier fade-out may have left the source at volume 0.
    m_bgm->SetVolume(1);
    m_bgm->Play();
    m_bgmNo = kDirectClipBgmNo;
}

// A new piece rises from silence to full volume over t, replacing a fade-out still
// running on the source, so it always ends at full volume.
void MainSceneClass::BGMFadePlay(int no, float t) {
    BGMPlay(no);
    if (m_bgm) platform::AudioSystem::Instance().FadeVolume(*m_bgm, 0, 1, t, false);
}

void MainSceneClass::BGMFadePlay(std::shared_ptr<platform::SoundClip> clip, float t) {
    BGMPlay(std::move(clip));
    if (m_bgm) platform::AudioSystem::Instance().FadeVolume(*m_bgm, 0, 1, t, false);
}

void MainSceneClass::BGMStop() {
    if (m_bgm) m_bgm->Stop();
    m_bgmNo = -1;
}

void MainSceneClass::BGMFadeStop(float t) {
    // Directly played clips count too, as their number 9999 is not negative. After a stop the
    // number is -1, so a second call does not start another fade.
    if (m_bgmNo >= 0 && m_bgm) platform::AudioSystem::Instance().FadeVolume(*m_bgm, 0, t, false);
    m_bgmNo = -1;
}

void MainSceneClass::BGMPause(bool pause) {
    if (m_bgm) m_bgm->Pause(pause);
}

bool MainSceneClass::IsBGMPlay() const { return m_bgm && m_bgm->IsPlaying(); }

void MainSceneClass::SetBGMVolume(float vol) {
    // Linear in decibels: a volume of 0.5 gives 0.5 * -78 - 2 = -41.
    platform::AudioSystem::Instance().Mixer().SetFloat("BGMVolume", (1 - vol) * -78 - 2);
}

void MainSceneClass::SetSEVolume(float vol) {
    // A volume of 0.5 gives -40 here, without the 2 dB offset of the music.
    platform::AudioSystem::Instance().Mixer().SetFloat("SEVolume", (1 - vol) * -80);
}

// Effects

std::shared_ptr<platform::SoundClip> MainSceneClass::SeClip(int seNo) {
    std::shared_ptr<platform::SoundClip> clip;
    if (seNo < 0) return nullptr;
    // Numbers past the own list go on in the extra one: with 26 own effects, 28 is entry 2 there.
    if (seNo < m_seData.Size()) clip = m_seData.Get(seNo);
    else if (m_soundList) clip = m_soundList->m_seData.Get(seNo - m_seData.Size());
    return Playable(clip) ? clip : nullptr;
}

int MainSceneClass::GetSeNo() const { return platform::FirstFreeSource(m_se); }

// Takes over the given channel without asking whether it is busy, so an effect still playing there
// is replaced. A channel number out of range is ignored.
void MainSceneClass::SEPlay(int no, std::shared_ptr<platform::SoundClip> clip, bool loop) {
    if (no < 0 || no >= int(m_se.size())) return;
    platform::AudioSource* channel = m_se[size_t(no)];
    // Set on every play, since the channel may still carry the loop flag of an earlier effect.
    channel->SetLoop(loop);
    channel->SetClip(std::move(clip));
    channel->Play();
}

void MainSceneClass::SEPlay(int no, int seNo, bool loop) {
    // An effect number without a playable clip leaves the channel, and whatever it is playing,
    // untouched.
    if (auto clip = SeClip(seNo)) SEPlay(no, std::move(clip), loop);
}

bool MainSceneClass::SEPlay(std::shared_ptr<platform::SoundClip> clip, bool loop) {
    const int no = GetSeNo();
    // With no free channel the new effect is dropped instead of cutting off one that is playing.
    if (no < 0) return false;
    SEPlay(no, std::move(clip), loop);
    return true;
}

bool MainSceneClass::SEPlay(int seNo, bool loop) {
    auto clip = SeClip(seNo);
    // False covers both a missing clip and the lack of a free channel; callers cannot tell the two
    // apart.
    return clip && SEPlay(std::move(clip), loop);
}

void MainSceneClass::SeStop(int no) {
    if (no >= 0 && no < int(m_se.size())) m_se[size_t(no)]->Stop();
}

// Ends looping effects only; those played once run on to their end.
void MainSceneClass::SeAllLoopStop() {
    for (platform::AudioSource* channel : m_se)
        if (channel->IsPlaying() && channel->Loop()) {
            channel->SetLoop(false);
            channel->Stop();
        }
}

bool MainSceneClass::IsSePlay(int no) const { return no >= 0 && no < int(m_se.size()) && m_se[size_t(no)]->IsPlaying(); }

// True as soon as one channel is playing, not only when all of them are.
bool MainSceneClass::IsAllSePlay() const {
    for (platform::AudioSource* channel : m_se)
        if (channel->IsPlaying()) return true;
    return false;
}

// Extra lists

void MainSceneClass::LoadSoundList(const std::string& name) {
    // A second call before the first has finished replaces the handle, so PollSoundList picks up
    // only the latest request.
    m_soundListLoad = platform::AssetLoader::Instance().InstantiateAsync(name, Object());
}

void MainSceneClass::PollSoundList() {
    if (!m_soundListLoad || !m_soundListLoad->IsDone()) return;
    // Moving the handle out empties the member, so each result is handled once and later frames
    // return early, whether the load worked or failed.
    auto load = std::move(m_soundListLoad);
    platform::SceneObject* instance = load->Result();
    SoundList* list = instance ? instance->GetComponent<SoundList>() : nullptr;
    // On failure the list in use before stays in place.
    if (list) m_soundList = list;
    else platform::Log::Error("SCENE", "sound list \"" + load->Address() + "\" did not load or has no SoundList");
}

// Ads

void MainSceneClass::AdInit(const std::string& productId, const std::string&, const std::string&,
                            const std::string&, const std::string&, const std::string& appId,
                            const std::string& bannerId, const std::string& rewardId, const std::string& interId) {
    // The manager is created in Start, so a call made before that does nothing.
    if (!m_adClass) return;
    m_adClass->LoadNo(m_adHttp, productId);
    m_adClass->GoogleInit(appId, bannerId, rewardId, interId);
}

}  // namespace tundra
