#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
