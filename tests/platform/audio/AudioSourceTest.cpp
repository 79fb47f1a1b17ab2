/*
 * Checks how a source keeps time, loops, pauses and fades without a sound device, and which
 * commands reach an output when there is one. Time moves only when a test ticks the shared
 * AudioSystem, so positions are exact multiples of the frame time. The first group of tests has no
 * output and looks at the source's own state. The second installs a recording output and compares
 * the lines it logged, which appear on the tick after a change and not at the call that made it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AudioTestSupport.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"

using namespace platform;

namespace {

// Frame times that add up exactly in binary, so "the clip's length" is a frame boundary.
constexpr float kDt = 0.125f;

class AudioSourceTest : public audio_test::AudioTest {
protected:
    // Advances the shared system by n steps of 0.125 s, so a half-second clip lasts four frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) AudioSystem::Instance().Tick(kDt);
    }
    std::shared_ptr<SoundClip> HalfSecond() { return Clip("half.wav", audio_test::MonoWav(0.5)); }
};

TEST_F(AudioSourceTest, HeadlessPlayLastsTheClipsLengthThenStops) {
    AudioSource source;
    source.SetClip(HalfSecond());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Frames(3);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 0.375f);
    // The fourth frame brings the time to 0.5 s, exactly the clip's length, and that already
    // counts as the end.
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());
    Frames(4);
    EXPECT_FALSE(source.IsPlaying());

    source.Play();  // again, from the start
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.f);
}

TEST_F(AudioSourceTest, ALoopingSourcePlaysOnPastItsLengthUntilStopped) {
    AudioSource source;
    source.SetClip(HalfSecond());
    source.SetLoop(true);
    source.Play();
    Frames(11);  // 1.375 s: almost three passes
    EXPECT_TRUE(source.IsPlaying());
    // 1.375 s less two full passes of 0.5 s leaves 0.375 s: Time is the position within the pass,
    // not the total played.
    EXPECT_FLOAT_EQ(source.Time(), 0.375f);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, LoopingSwitchedOffLetsTheCurrentPassFinish) {
    AudioSource source;
    source.SetClip(HalfSecond());
    source.SetLoop(true);
    source.Play();
    // 0.625 s played, so 0.125 s into the second pass. Two more frames reach 0.375 s, and the
    // third reaches the clip's end, where the source now stops instead of wrapping.
    Frames(5);  // into the second pass
    source.SetLoop(false);
    Frames(2);
    EXPECT_TRUE(source.IsPlaying());
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePosition) {
    AudioSource source;
    source.SetClip(HalfSecond());
    source.Play();
    Frames(1);
    source.Pause(true);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    Frames(10);
    EXPECT_FLOAT_EQ(source.Time(), 0.125f);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    // The ten paused frames must not count: 0.125 s before the pause plus three frames after it
    // make the full 0.5 s.
    Frames(2);
    EXPECT_TRUE(source.IsPlaying());
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());

    source.Pause(true);  // a stopped source has nothing to pause
    EXPECT_FALSE(source.IsPaused());
}

TEST_F(AudioSourceTest, TheFirstFreeSourceIsTheLowestThatIsNotPlaying) {
    auto shortClip = Clip("short.wav", audio_test::MonoWav(0.25));
    auto longClip = Clip("long.wav", audio_test::MonoWav(1.0));
    AudioSource a, b, c;
    const std::vector<AudioSource*> channels = {&a, &b, &c};
    // Sources without a clip have never played, so they count as free, and the lowest index wins.
    EXPECT_EQ(FirstFreeSource(channels), 0);

    a.SetClip(longClip);
    b.SetClip(shortClip);
    c.SetClip(longClip);
    a.Play();
    EXPECT_EQ(FirstFreeSource(channels), 1);
    b.Play();
    c.Play();
    EXPECT_EQ(FirstFreeSource(channels), -1);  // all busy
    Frames(1);
    EXPECT_EQ(FirstFreeSource(channels), -1);
    Frames(1);  // the short clip is over
    EXPECT_EQ(FirstFreeSource(channels), 1);
    // Both a and b are free now; a has the lower index.
    a.Stop();
    EXPECT_EQ(FirstFreeSource(channels), 0);
    EXPECT_EQ(FirstFreeSource({}), -1);
}

TEST_F(AudioSourceTest, AFadeReachesItsTargetAndCanStopTheSource) {
    auto& audio = AudioSystem::Instance();
    AudioSource music;
    music.SetClip(HalfSecond());
    music.SetLoop(true);
    music.Play();

    audio.FadeVolume(music, 0.f, 0.5f, /*stopAtEnd=*/true);
    // 0.25 s of a 0.5 s fade from 1 to 0 is half way, so the volume is 0.5. The source has to play
    // on until the fade is complete.
    Frames(2);
    EXPECT_NEAR(music.GetVolume(), 0.5f, 1e-5);
    EXPECT_TRUE(music.IsPlaying());
    Frames(2);
    EXPECT_EQ(music.GetVolume(), 0.f);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_FALSE(audio.IsFading(music));

    // Without the stop the source plays on, silent.
    music.SetVolume(1);
    music.Play();
    audio.FadeVolume(music, 0.f, 0.25f);
    Frames(4);
    EXPECT_EQ(music.GetVolume(), 0.f);
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioSourceTest, NewMusicEndsAtFullVolumeWhateverFadeWasRunning) {
    auto& audio = AudioSystem::Instance();
    AudioSource music;
    music.SetClip(HalfSecond());
    music.SetLoop(true);
    music.Play();

    audio.FadeVolume(music, 0.f, 1.f);  // a fade-out under way...
    Frames(2);
    // This form also gives the starting volume: from 0 to 1 in 0.5 s, without a stop. Eight frames
    // are 1 s, long enough for the old fade-out to do damage if it were still running beside the
    // new one.
    audio.FadeVolume(music, 0.f, 1.f, 0.5f, false);  // ...replaced by a fade-in
    Frames(8);
    EXPECT_EQ(music.GetVolume(), 1.f);

    audio.FadeVolume(music, 0.f, 1.f);
    Frames(2);
    music.SetVolume(1);  // set on purpose: the fade-out must not pull it down again
    EXPECT_FALSE(audio.IsFading(music));
    Frames(8);
    EXPECT_EQ(music.GetVolume(), 1.f);
}

TEST_F(AudioSourceTest, AFadeOnADestroyedSourceIsDropped) {
    auto& audio = AudioSystem::Instance();
    auto source = std::make_unique<AudioSource>();
    source->SetClip(HalfSecond());
    source->Play();
    audio.FadeVolume(*source, 0.f, 1.f);
    source.reset();
    Frames(10);  // would write through a dangling pointer
    AudioSource next;
    EXPECT_FALSE(audio.IsFading(next));
}

TEST_F(AudioSourceTest, SceneFieldsSetUpTheSourceAndPlayOnAwakeWaitsForStart) {
    // Writes half.wav to the asset folder, where the scene text below refers to it by path.
    HalfSecond();
    RegisterAudioComponents(ComponentRegistry::Instance());
    Scene scene("Fixture");
    auto r = SceneLoader::LoadText(R"({"objects": [{"name": "Music", "components": [
        {"type": "AudioSource", "m_clip": "audio/half.wav", "m_loop": true, "m_volume": 0.5,
         "m_playOnAwake": true, "m_mixerGroup": "BGM"}]}]})",
                                   "fixture", scene.Root());
    ASSERT_TRUE(r.ok) << r.error;
    auto* source = scene.Root()->FindChild("Music")->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->Clip(), nullptr);
    EXPECT_FLOAT_EQ(source->Clip()->Length(), 0.5f);
    EXPECT_TRUE(source->Loop());
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.5f);
    EXPECT_EQ(source->MixerGroup(), "BGM");
    EXPECT_FALSE(source->IsPlaying());
    // Called by hand, since loading alone does not start components; only here may m_playOnAwake
    // take effect.
    source->Start();
    EXPECT_TRUE(source->IsPlaying());
}

// What a window run sends to SDL_mixer, seen through a recording output.
class AudioMirrorTest : public AudioSourceTest {
protected:
    // The base SetUp removes any output and resets the system, so the recorder has to be installed
    // after it. Ownership moves to the system; m_output is only a view for reading m_reserved.
    void SetUp() override {
        AudioSourceTest::SetUp();
        auto output = std::make_unique<audio_test::RecordingOutput>(m_calls);
        m_output = output.get();
        AudioSystem::Instance().UseOutput(std::move(output));
    }
    // Hands out the log and empties it, so each check sees just the calls made since the previous
    // one.
    std::vector<std::string> Calls() { return std::exchange(m_calls, {}); }
    std::vector<std::string> m_calls;
    audio_test::RecordingOutput* m_output = nullptr;
};

TEST_F(AudioMirrorTest, EachSourceDrivesItsOwnChannel) {
    auto clip = HalfSecond();
    AudioSource se, bgm;
    ASSERT_NE(se.Channel(), bgm.Channel());
    EXPECT_GE(m_output->m_reserved, 2);
    const std::string s = std::to_string(se.Channel()), b = std::to_string(bgm.Channel());

    AudioSystem::Instance().Mixer().ExposeParameter("BGMVolume", "BGM");
    AudioSystem::Instance().Mixer().SetFloat("BGMVolume", -20);
    bgm.SetMixerGroup("BGM");
    bgm.SetClip(clip);
    bgm.SetLoop(true);
    bgm.SetVolume(0.5f);
    bgm.Play();
    se.SetClip(clip);
    se.Play();
    Frames(1);
    // The volume of 0.5 times the group's -20 dB, which is 0.1, gives the music's 0.05. The gain
    // goes out before the play, or the first moment would sound at the channel's old volume.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"gain " + s + " 1.00", "play " + s + " half",
                                                 "gain " + b + " 0.05", "play " + b + " half loop"}));

    bgm.Pause(true);
    Frames(1);
    bgm.UnPause();
    Frames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"pause " + b, "resume " + b}));

    Frames(2);  // the effect ends by itself; cutting it could clip its tail
    EXPECT_FALSE(se.IsPlaying());
    EXPECT_EQ(Calls(), std::vector<std::string>{});

    bgm.Stop();
    Frames(1);
    EXPECT_EQ(Calls(), std::vector<std::string>{"halt " + b});
}

TEST_F(AudioMirrorTest, ARestartInOneFrameIsSentAndAPlayStoppedAtOnceIsNot) {
    auto clip = HalfSecond();
    AudioSource source;
    const std::string c = std::to_string(source.Channel());
    source.SetClip(clip);
    source.Play();
    Frames(1);
    Calls();
    // The source was playing before and is playing after, so comparing only that state between
    // ticks would miss the restart.
    source.Play();  // cut off and start again
    Frames(1);
    EXPECT_EQ(Calls(), std::vector<std::string>{"play " + c + " half"});
    source.Stop();
    source.Play();
    source.Stop();
    Frames(1);
    // Stop, play and stop within one frame come down to a single halt of the sound that was
    // already running.
    EXPECT_EQ(Calls(), std::vector<std::string>{"halt " + c});
}

TEST_F(AudioMirrorTest, AClipShorterThanAFrameIsStillSent) {
    auto blip = Clip("blip.wav", audio_test::MonoWav(0.01));
    AudioSource source;
    source.SetClip(blip);
    source.Play();
    // One frame of 0.125 s outlasts the 0.01 s clip, so the source has finished by the time the
    // tick is over, yet the play must have gone out.
    Frames(1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Calls().back(), "play " + std::to_string(source.Channel()) + " blip");
}

TEST_F(AudioMirrorTest, LoopingChangedDuringPlayFollowsTheSource) {
    auto clip = HalfSecond();
    AudioSource source;
    const std::string c = std::to_string(source.Channel());
    source.SetClip(clip);
    source.SetLoop(true);
    source.Play();
    Frames(1);
    Calls();
    source.SetLoop(false);
    Frames(3);  // the channel was told to loop, so it must be stopped at the end
    EXPECT_EQ(Calls(), std::vector<std::string>{"halt " + c});

    source.Play();
    Frames(1);
    source.SetLoop(true);
    // Started at 0.125 s, these frames reach 0.5 s, where the pass wraps. A channel told to play
    // once falls silent there, hence the second play, now with loop.
    Frames(3);  // wraps: the channel, told to play once, must go on
    EXPECT_EQ(Calls(), (std::vector<std::string>{"play " + c + " half", "play " + c + " half loop"}));
    EXPECT_TRUE(source.IsPlaying());
}

}  // namespace
