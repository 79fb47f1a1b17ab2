// The main object of the real main scene: its sources, the effect channels, music and
// mixer volumes, the scene switch and the main scene's place above later scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "SceneTestSupport.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Renderer.h"
#include "platform/ui/EventSystem.h"
#include "scene/BOMatScript.h"
#include "scene/MainSceneClass.h"
#include "scene/SoundList.h"

using namespace tundra;
using scene_test::ProbeScene;

namespace {

// The main object is driven through its public calls, and the outcome is read from the audio
// sources, the mixer, the loaded scenes and the drawn picture. The base fixture starts the main
// scene and finds the object on its camera; one derived fixture puts a slow audio output beneath
// it, and another loads the scene without running a frame. Fades, background loading and scene
// switches move on when Frames runs, so most checks follow a number of frames. Audio system, scene
// manager and clip cache are shared by the process.
class MainSceneClassTest : public scene_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartMainScene();
        auto* camera = platform::SceneManager::Instance().Find("MainSceneCamera");
        ASSERT_NE(camera, nullptr);
        m_main = camera->GetComponent<MainSceneClass>();
        ASSERT_NE(m_main, nullptr);
    }
    // Goes through at(), so a wrong channel number in a test throws instead of reading past the
    // list.
    platform::AudioSource& Channel(int no) { return *m_main->SeSources().at(size_t(no)); }
    int ChannelCount() const { return int(m_main->SeSources().size()); }

    MainSceneClass* m_main = nullptr;
};

TEST_F(MainSceneClassTest, SortsItsSourcesIntoMusicAndNumberedEffectChannels) {
    ASSERT_NE(m_main->BgmSource(), nullptr);
    EXPECT_EQ(m_main->BgmSource()->Object()->Name(), "BGM");
    ASSERT_EQ(ChannelCount(), 8);
    for (int n = 0; n < ChannelCount(); ++n) {
        // The index must match the number in the object's name, because channels are addressed by
        // index.
        EXPECT_EQ(Channel(n).Object()->Name(), "SE" + std::to_string(n));
        EXPECT_EQ(Channel(n).MixerGroup(), "SE");
    }
    EXPECT_EQ(m_main->CurrentScene(), "BootScene");
}

TEST_F(MainSceneClassTest, EffectsTakeTheFirstFreeChannelAndNeverInterrupt) {
    EXPECT_EQ(m_main->GetSeNo(), 0);
    // Looping sounds keep all channels busy for as long as the test needs. With none free GetSeNo
    // gives -1, and playing an effect returns false instead of cutting one off.
    for (int n = 0; n < ChannelCount(); ++n) m_main->SEPlay(n, GLOBAL_SE_OK_NO, true);
    EXPECT_EQ(m_main->GetSeNo(), -1);
    EXPECT_FALSE(m_main->SEPlay(GLOBAL_SE_CANCEL_NO));
    Frames(30);  // the confirm sound is shorter than this: every channel is looping it
    for (int n = 0; n < ChannelCount(); ++n) {
        EXPECT_TRUE(Channel(n).IsPlaying()) << n;
        EXPECT_EQ(Channel(n).ClipPath(), "audio/ok.wav") << n;
    }
    // Freeing a channel in the middle shows that the search finds it wherever it is, not just at
    // the ends.
    m_main->SeStop(3);
    EXPECT_FALSE(m_main->IsSePlay(3));
    EXPECT_EQ(m_main->GetSeNo(), 3);
    EXPECT_TRUE(m_main->SEPlay(GLOBAL_SE_CANCEL_NO));
    EXPECT_EQ(Channel(3).ClipPath(), "audio/cancel.wav");
    // This channel was looping before, so the new effect must also clear the loop flag or it would
    // repeat.
    EXPECT_FALSE(Channel(3).Loop());
}

struct EffectCase {
    const char* what;
    int seNo;
    bool withSoundList;
    bool played;
    const char* clip;
};

class EffectLookup : public MainSceneClassTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectLookup, NumbersMapToTheListThenTheSoundList) {
    // The sound list carries on where the built-in effects end: GLOBAL_SE_COUNT is its entry 0,
    // GLOBAL_SE_COUNT + 1 is the path with no file, and GLOBAL_SE_COUNT + 2 is past its end.
    SoundList extra;
    extra.m_seData.SetPaths({"audio/cursor.wav", "audio/missing.wav"});
    if (GetParam().withSoundList) m_main->SetSoundList(&extra);
    EXPECT_EQ(m_main->SEPlay(GetParam().seNo), GetParam().played);
    // An effect that could not be played must not leave a channel busy either.
    EXPECT_EQ(m_main->IsAllSePlay(), GetParam().played);
    if (GetParam().played) {
        EXPECT_EQ(Channel(0).ClipPath(), GetParam().clip);
    }
    // The sound list is a local of this test while the main object lives on until TearDown, so the
    // pointer is taken back first.
    m_main->SetSoundList(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EffectLookup,
    ::testing::Values(EffectCase{"none", GLOBAL_SE_NON_NO, true, false, ""},
                      EffectCase{"confirm", GLOBAL_SE_OK_NO, false, true, "audio/ok.wav"},
                      EffectCase{"past_the_list", GLOBAL_SE_COUNT, false, false, ""},
                      EffectCase{"into_the_sound_list", GLOBAL_SE_COUNT, true, true, "audio/cursor.wav"},
                      EffectCase{"a_file_that_is_not_there", GLOBAL_SE_COUNT + 1, true, false, ""},
                      EffectCase{"past_the_sound_list", GLOBAL_SE_COUNT + 2, true, false, ""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(MainSceneClassTest, LoopStopEndsOnlyTheLoopingChannels) {
    // With a bool as second argument the object picks the channel itself; with an int, as in
    // SEPlay(n, GLOBAL_SE_OK_NO, true), the first argument is a fixed channel.
    EXPECT_TRUE(m_main->SEPlay(GLOBAL_SE_OK_NO, true));
    EXPECT_TRUE(m_main->SEPlay(GLOBAL_SE_CANCEL_NO));
    ASSERT_TRUE(Channel(0).Loop());
    m_main->SeAllLoopStop();
    EXPECT_FALSE(Channel(0).IsPlaying());
    // The loop flag is cleared along with the sound, so the channel is ready for a one-shot
    // effect.
    EXPECT_FALSE(Channel(0).Loop());
    EXPECT_TRUE(Channel(1).IsPlaying());
    EXPECT_TRUE(m_main->IsAllSePlay());
}

TEST_F(MainSceneClassTest, ChannelNumbersOutsideTheChannelsDoNothing) {
    m_main->SEPlay(-1, GLOBAL_SE_OK_NO);
    // Channels count from 0, so ChannelCount() is the first number past the end.
    m_main->SEPlay(ChannelCount(), GLOBAL_SE_OK_NO);
    m_main->SeStop(ChannelCount());
    EXPECT_FALSE(m_main->IsAllSePlay());
    EXPECT_FALSE(m_main->IsSePlay(-1));
    EXPECT_FALSE(m_main->IsSePlay(ChannelCount()));
}

TEST_F(MainSceneClassTest, MusicNumberWithoutAClipIsRecordedAndFadesOut) {
    // Ten entries make 12 a number past the list, while -3 below is refused before it is stored.
    m_main->BgmData().SetPaths(std::vector<std::string>(10, "audio/title.wav"));
    platform::AudioSource& bgm = *m_main->BgmSource();
    m_main->BGMPlay(12);
    EXPECT_FALSE(m_main->IsBGMPlay());
    EXPECT_EQ(m_main->GetBgmNo(), 12);
    // The fade starts although nothing is sounding, and the music number drops to -1 at the call,
    // not when the fade ends.
    m_main->BGMFadeStop(0.5f);
    EXPECT_TRUE(platform::AudioSystem::Instance().IsFading(bgm));
    EXPECT_EQ(m_main->GetBgmNo(), -1);
    m_main->BGMPlay(-3);  // nothing, not even the number
    EXPECT_EQ(m_main->GetBgmNo(), -1);
    m_main->BGMPlay(platform::SoundClip::Load("audio/title.wav"));
    EXPECT_TRUE(m_main->IsBGMPlay());
    // Music given as a clip has no place in the list, so a fixed number marks it.
    EXPECT_EQ(m_main->GetBgmNo(), MainSceneClass::kDirectClipBgmNo);
}

TEST_F(MainSceneClassTest, NewMusicEndsAtFullVolumeOverARunningFadeOut) {
    platform::AudioSource& bgm = *m_main->BgmSource();
    m_main->BGMPlay(0);
    m_main->BGMFadeStop(0.5f);
    // Fifteen frames are about half of the 0.5 s fade, which leaves the fade-out clearly under way
    // when the new music is asked for.
    Frames(15);
    ASSERT_LT(bgm.GetVolume(), 0.9f);
    m_main->BGMFadePlay(0, 0.5f);
    EXPECT_EQ(m_main->GetBgmNo(), 0);
    Frames(15);
    EXPECT_GT(bgm.GetVolume(), 0.2f);
    EXPECT_LT(bgm.GetVolume(), 0.8f);
    // Together with the 15 frames before, this goes past the end of the fade. An old fade-out
    // still running would have pulled the volume down or stopped the music by now.
    Frames(30);
    EXPECT_FLOAT_EQ(bgm.GetVolume(), 1);
    EXPECT_TRUE(m_main->IsBGMPlay());
    // Paused music counts as not playing, but it is BGMStop that clears the number.
    m_main->BGMPause(true);
    EXPECT_FALSE(m_main->IsBGMPlay());
    m_main->BGMPause(false);
    m_main->BGMStop();
    EXPECT_FALSE(m_main->IsBGMPlay());
    EXPECT_EQ(m_main->GetBgmNo(), -1);
}

struct VolumeCase {
    float vol;
    float bgmDb;
    float seDb;
};

class MixerVolume : public MainSceneClassTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(MixerVolume, SetsTheExposedParametersInDecibels) {
    m_main->SetBGMVolume(GetParam().vol);
    m_main->SetSEVolume(GetParam().vol);
    auto& mixer = platform::AudioSystem::Instance().Mixer();
    // Both start at 1, which no row expects, so a value that GetFloat never wrote would be
    // noticed.
    float bgm = 1, se = 1;
    ASSERT_TRUE(mixer.GetFloat("BGMVolume", bgm));
    ASSERT_TRUE(mixer.GetFloat("SEVolume", se));
    EXPECT_FLOAT_EQ(bgm, GetParam().bgmDb);
    EXPECT_FLOAT_EQ(se, GetParam().seDb);
    // The group's own level is read too, which shows that the exposed parameter reaches the group
    // it belongs to.
    EXPECT_FLOAT_EQ(mixer.GroupDecibels("BGM"), GetParam().bgmDb);
    EXPECT_FLOAT_EQ(mixer.GroupDecibels("SE"), GetParam().seDb);
}

// The volume moves the decibels in a straight line up from -80: music tops out at -2, so half is
// -80 + 78 / 2 = -41; effects top out at 0, so half is -40.
INSTANTIATE_TEST_SUITE_P(Table, MixerVolume,
                         ::testing::Values(VolumeCase{1, -2, 0}, VolumeCase{0.5f, -41, -40}, VolumeCase{0, -80, -80}));

// A sound card that decodes clips loaded in the background until the test says they are
// done, and lists what the music channel is told to play and to halt.
class SlowDecodingOutput : public platform::AudioOutput {
public:
    explicit SlowDecodingOutput(int musicChannel) : m_music(musicChannel) {}
    void ReserveChannels(int) override {}
    void Prepare(const platform::SoundClip&) override {}
    // Counts decodes by clip name, so a repeated request shows up, and holds the clip as
    // unfinished by its address.
    void PrepareInBackground(const platform::SoundClip& clip) override {
        ++m_decodes[clip.Name()];
        m_decoding.insert(&clip);
    }
    // A clip is ready unless it is in the decoding set, so one that came through Prepare is ready
    // straight away.
    bool IsPrepared(const platform::SoundClip& clip) override { return !m_decoding.count(&clip); }
    // Entries are addresses, so a clip that goes away must be taken out, or a later clip at the
    // same address would look unfinished.
    void Forget(const platform::SoundClip& clip) override { m_decoding.erase(&clip); }
    void Play(int channel, const platform::SoundClip& clip, bool) override {
        // Effect channels are left out so that m_heard holds the music's story alone and can be
        // compared whole.
        if (channel == m_music) m_heard.push_back(clip.Name());
    }
    void Halt(int channel) override {
        if (channel == m_music) m_heard.push_back("halt");
    }
    void Pause(int, bool) override {}
    void SetGain(int, float) override {}

    // Nobody is told that the decoding is done; it shows in the next answer of IsPrepared, which
    // is why the tests run a frame after this.
    void FinishDecoding() { m_decoding.clear(); }
    std::map<std::string, int> m_decodes;
    std::vector<std::string> m_heard;

private:
    int m_music;
    std::set<const platform::SoundClip*> m_decoding;
};

struct BackgroundMusicCase {
    const char* name;
    std::vector<int> asked;           // music numbers asked for with a fade, a few frames apart
    std::vector<std::string> heard;   // what the music channel is told once the decoding ends
};
// gtest finds this by the argument's type and prints the name in its messages instead of the raw
// bytes.
void PrintTo(const BackgroundMusicCase& c, std::ostream* os) { *os << c.name; }

class MusicDecodingTest : public MainSceneClassTest {
protected:
    void SetUp() override {
        MainSceneClassTest::SetUp();
        auto output = std::make_unique<SlowDecodingOutput>(m_main->BgmSource()->Channel());
        // The pointer is taken before the move. The audio system owns the output from then on, so
        // it is valid until TearDown replaces it.
        m_output = output.get();
        platform::AudioSystem::Instance().UseOutput(std::move(output));
        platform::SoundClip::ClearCache();  // so the music is loaded under this output
    }
    void TearDown() override {
        // The audio system is reset while the slow output still exists, then the output is
        // dropped, and the engine goes last.
        platform::AudioSystem::Instance().Reset();
        platform::AudioSystem::Instance().UseOutput(nullptr);
        MainSceneClassTest::TearDown();
    }
    SlowDecodingOutput* m_output = nullptr;
};

class BackgroundMusic : public MusicDecodingTest, public ::testing::WithParamInterface<BackgroundMusicCase> {};

TEST_P(BackgroundMusic, StartsFromItsBeginningOnceDecodedAndOnlyTheLastAskedIsHeard) {
    platform::AudioSource& bgm = *m_main->BgmSource();
    for (int no : GetParam().asked) {
        m_main->BGMFadePlay(no, 0.5f);
        // These frames pass with the music still decoding, and must count neither towards the fade
        // nor towards the play position.
        Frames(15);
    }
    // Still decoding: the music counts as started, but holds at its start, silent.
    EXPECT_TRUE(m_main->IsBGMPlay());
    EXPECT_EQ(m_main->GetBgmNo(), GetParam().asked.back());
    EXPECT_FLOAT_EQ(bgm.Time(), 0);
    EXPECT_FLOAT_EQ(bgm.GetVolume(), 0) << "the fade-in waits for the music";
    // Not even a halt is expected, as replacing music that never began has nothing to stop.
    EXPECT_TRUE(m_output->m_heard.empty());
    for (const auto& [clip, decodes] : m_output->m_decodes) EXPECT_EQ(decodes, 1) << clip << " decoded twice";

    m_output->FinishDecoding();
    Frames(1);
    EXPECT_EQ(m_output->m_heard, GetParam().heard);
    // One frame after the decoding ends, the position is at most one frame in, so the time spent
    // waiting was not skipped over.
    EXPECT_LE(bgm.Time(), 1.f / 60 + 1e-4f);
    Frames(15);
    // About 16 of the fade's 30 frames have run by now, so the volume should be near one half.
    EXPECT_GT(bgm.GetVolume(), 0.3f);
    EXPECT_LT(bgm.GetVolume(), 0.7f);
}

// Both clips finish decoding together in the last row, yet "house" alone is heard, so music that
// was replaced must not start late.
INSTANTIATE_TEST_SUITE_P(Table, BackgroundMusic,
                         ::testing::Values(BackgroundMusicCase{"AskedOnce", {0}, {"title"}},
                                           BackgroundMusicCase{"AskedAgainWhileDecoding", {0, 0}, {"title"}},
                                           BackgroundMusicCase{"ReplacedByTheNextScenesMusic", {0, 1}, {"house"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MusicDecodingTest, MusicPlayingStopsAtOnceForMusicStillDecoding) {
    m_main->BGMPlay(0);
    m_output->FinishDecoding();
    Frames(2);
    ASSERT_EQ(m_output->m_heard, std::vector<std::string>{"title"});
    // The new music cannot sound yet, but the old one has to stop now and not play on until the
    // decoding ends.
    m_main->BGMPlay(1);
    Frames(5);
    // A single halt after five frames shows that waiting does not halt the channel again on each
    // frame.
    EXPECT_EQ(m_output->m_heard, (std::vector<std::string>{"title", "halt"}));
    m_output->FinishDecoding();
    Frames(1);
    EXPECT_EQ(m_output->m_heard, (std::vector<std::string>{"title", "halt", "house"}));
}

TEST_F(MainSceneClassTest, SceneAskedForOnSeveralFramesLoadsOnceWithTheLoadingMark) {
    m_assets.WriteProbeScene("TitleScene", true, false);
    // The count is static, so the check below uses the difference and not the total.
    const int startsBefore = ProbeScene::g_starts;
    // The mark is hidden first, so that seeing it later proves the scene switch put it up.
    m_main->SetLoadingVisible(false);
    for (int i = 0; i < 4; ++i) {
        // Later rounds may find the scene still pending or already loaded, and neither may start
        // it a second time.
        m_main->NextScene("TitleScene");
        Frames(1);
    }
    EXPECT_EQ(ProbeScene::g_starts, startsBefore + 1);
    EXPECT_EQ(platform::SceneManager::Instance().SceneNames(), std::vector<std::string>({"MainScene", "TitleScene"}));
    EXPECT_TRUE(m_main->IsLoadingVisible());  // until the new controller hides it
    ProbeScene::g_last->SetLoadingVisible(false);
    EXPECT_FALSE(m_main->IsLoadingVisible());
}

TEST_F(MainSceneClassTest, EmptyNextSceneUnloadsAndLoadsNothing) {
    // An empty name leaves the main scene alone: the boot scene goes and nothing takes its place.
    m_main->NextScene("");
    Frames(2);
    EXPECT_EQ(m_main->CurrentScene(), "");
    EXPECT_EQ(platform::SceneManager::Instance().SceneNames(), std::vector<std::string>({"MainScene"}));
}

TEST_F(MainSceneClassTest, MainSceneDrawsAndTakesTapsAboveLaterScenes) {
    m_assets.WriteScene("Cover", R"({"objects": [{"name": "Cover", "size": [540, 960],
                                      "components": [{"type": "Image", "m_color": "#ff0000"}]}]})");
    m_main->NextScene("Cover");
    Frames(2);
    ASSERT_NE(platform::SceneManager::Instance().GetScene("Cover"), nullptr);
    auto& events = platform::EventSystem::Instance();
    ASSERT_NE(events.Raycast({0, 0}), nullptr);
    EXPECT_EQ(events.Raycast({0, 0})->Name(), "BOMat");  // the covering fade swallows taps
    // The picture is the fade's black, not the later scene's red.
    m_engine->GetRenderer().Render();
    auto pixels = m_engine->GetRenderer().ReadPixels();
    // Row 480, column 270 of a picture 540 pixels wide, four bytes a pixel: (480 * 540 + 270) * 4
    // = 1037880, the red byte at the centre.
    const size_t centre = (size_t(480) * 540 + 270) * 4;
    EXPECT_LT(pixels.at(centre), 20);
    // Once faded in, the later scene shows and takes the tap.
    auto* bo = platform::SceneManager::Instance().Find("BOMat")->GetComponent<BOMatScript>();
    // The fade gives up taps and cover together, and a frame is needed before either changes.
    bo->In(0);
    Frames(1);
    EXPECT_EQ(events.Raycast({0, 0})->Name(), "Cover");
    m_engine->GetRenderer().Render();
    pixels = m_engine->GetRenderer().ReadPixels();
    EXPECT_GT(pixels.at(centre), 200);
}

// The first scene asked for, set before the main object's first frame.
class FirstScene : public scene_test::EngineTest {
protected:
    // No frame is run here, so a test can still set the first scene before the main object acts on
    // it. The checks use EXPECT because ASSERT cannot return from a function with a result; null
    // is returned instead and the tests assert on that.
    MainSceneClass* LoadMain() {
        StartEngine();
        platform::Scene* scene = platform::SceneManager::Instance().LoadSceneNow("MainScene");
        EXPECT_NE(scene, nullptr);
        auto* camera = scene ? scene->Root()->FindChild("MainSceneCamera") : nullptr;
        return camera ? camera->GetComponent<MainSceneClass>() : nullptr;
    }
};

TEST_F(FirstScene, TakesThePlaceOfTheBootScene) {
    m_assets.WriteProbeScene("TitleScene");
    MainSceneClass* main = LoadMain();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetFirstScene(), "BootScene");  // the scene file leaves the default
    main->SetFirstScene("TitleScene");
    Frames(3);
    EXPECT_EQ(platform::SceneManager::Instance().SceneNames(), std::vector<std::string>({"MainScene", "TitleScene"}));
    EXPECT_EQ(ProbeScene::g_starts, 1);
}

TEST_F(FirstScene, AlreadyLoadedIsTakenAsItIsAndLeftLikeAnyOther) {
    m_assets.WriteProbeScene("TitleScene");
    m_assets.WriteProbeScene("CreditScene");
    MainSceneClass* main = LoadMain();
    ASSERT_NE(main, nullptr);
    // Loaded before the main object's first frame, so the object finds its first scene already
    // there.
    ASSERT_NE(platform::SceneManager::Instance().LoadSceneNow("TitleScene"), nullptr);
    main->SetFirstScene("TitleScene");
    Frames(3);
    EXPECT_EQ(platform::SceneManager::Instance().SceneNames(), std::vector<std::string>({"MainScene", "TitleScene"}));
    EXPECT_EQ(main->CurrentScene(), "TitleScene");
    // A single start shows that the scene was taken over and not loaded again.
    EXPECT_EQ(ProbeScene::g_starts, 1);
    // The main object did not load TitleScene itself, but leaving it must still unload it.
    main->NextScene("CreditScene");
    Frames(3);
    EXPECT_EQ(platform::SceneManager::Instance().SceneNames(), std::vector<std::string>({"MainScene", "CreditScene"}));
}

}  // namespace

namespace {

TEST(EffectTable, EveryEffectNumberHasItsOwnBuiltClip) {
    std::set<std::string> seen;
    for (int n = 0; n < GLOBAL_SE_COUNT; ++n) {
        const std::string path = GlobalSeClipPath(n);
        // An empty path has to stop the test here, since the existence check below would then look
        // at the asset folder itself and pass.
        ASSERT_FALSE(path.empty()) << n;
        // insert reports false for a path already seen, which catches two effect numbers sharing
        // one clip.
        EXPECT_TRUE(seen.insert(path).second) << path << " serves two effects";
        EXPECT_TRUE(std::filesystem::exists(std::string(TUNDRA_BUILD_ASSETS) + "/" + path)) << path;
    }
    // The "no effect" number and the first number past the table both give an empty path.
    EXPECT_EQ(GlobalSeClipPath(GLOBAL_SE_NON_NO), "");
    EXPECT_EQ(GlobalSeClipPath(GLOBAL_SE_COUNT), "");
}

}  // namespace
