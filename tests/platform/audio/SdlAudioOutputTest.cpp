#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "AudioTestSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/sdl/SdlAudioOutput.h"

using namespace platform;

namespace {

using SdlAudioOutputTest = audio_test::AudioTest;

// SDL's dummy driver stands in for a sound card: no device is needed, but the real
// SDL_mixer calls run. Only what SDL_mixer does at once is checked, not timing.
TEST_F(SdlAudioOutputTest, SourcesReachTheMixerChannels) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto& audio = AudioSystem::Instance();
    if (!audio.OpenDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    auto* output = dynamic_cast<SdlAudioOutput*>(audio.Output());
    ASSERT_NE(output, nullptr);

    auto clip = Clip("long.wav", audio_test::MonoWav(5));
    AudioSource source;
    source.SetClip(clip);
    source.SetLoop(true);
    source.SetVolume(0.5f);
    source.Play();
    audio.Tick(0);
    const int ch = source.Channel();
    EXPECT_TRUE(output->IsChannelPlaying(ch));
    EXPECT_EQ(output->ChannelVolume(ch), MIX_MAX_VOLUME / 2);

    source.Pause(true);
    audio.Tick(0);
    EXPECT_TRUE(output->IsChannelPaused(ch));
    source.UnPause();
    audio.Tick(0);
    EXPECT_FALSE(output->IsChannelPaused(ch));

    source.Stop();
    audio.Tick(0);
    EXPECT_FALSE(output->IsChannelPlaying(ch));

    audio.CloseDevice();
    EXPECT_FALSE(audio.HasOutput());
    source.Play();  // silent again, but still timed
    audio.Tick(1);
    EXPECT_TRUE(source.IsPlaying());
}

// The worker's decode reaches the mixer: the source waits at its start until the clip is
// ready, then the channel plays it; asking again meanwhile gives the same clip.
TEST_F(SdlAudioOutputTest, AClipDecodedInTheBackgroundPlaysOnceReady) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto& audio = AudioSystem::Instance();
    if (!audio.OpenDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    auto* output = dynamic_cast<SdlAudioOutput*>(audio.Output());
    ASSERT_NE(output, nullptr);
    const std::vector<uint8_t> wav = audio_test::MonoWav(20);
    std::ofstream(m_dir / "audio" / "music.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));

    auto clip = SoundClip::LoadInBackground("audio/music.wav");
    EXPECT_EQ(SoundClip::LoadInBackground("audio/music.wav"), clip);
    EXPECT_EQ(SoundClip::Load("audio/music.wav"), clip);
    AudioSource source;
    source.SetClip(clip);
    source.Play();
    for (int i = 0; i < 2000 && !clip->IsReady(); ++i) {
        audio.Tick(0.01f);
        EXPECT_FLOAT_EQ(source.Time(), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(clip->IsReady());
    audio.Tick(0);
    EXPECT_TRUE(output->IsChannelPlaying(source.Channel()));
    source.Stop();
    audio.CloseDevice();
}

}  // namespace
