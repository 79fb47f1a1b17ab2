/*
 * Checks that a clip's length is read correctly from WAV and Ogg Vorbis files, and that missing or
 * broken files become empty clips with a log message. Most tests write a file built in memory into
 * the fixture's private folder and load it from there. The last one reads the generated game
 * sounds instead and takes SDL's decoder as the reference. Length matters because sources time
 * themselves by it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "AudioTestSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Log.h"

using namespace platform;
using audio_test::AudioTest;
using audio_test::WavShape;

namespace {

using SoundClipTest = AudioTest;

TEST_F(SoundClipTest, LengthComesFromTheFileHeaders) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        float seconds;
    };
    // 11025 / 4 rounds down to 2756 frames, or 0.24998 s, which is why the comparison allows 1e-4.
    WavShape stereo8{.rate = 11025, .channels = 2, .bits = 8, .frames = 11025 / 4};
    WavShape extraChunk{.frames = 22050, .listChunkFirst = true};
    // The header still announces 44100 bytes but only 22050 are there. At 2 bytes a sample that is
    // 11025 samples at 22050 Hz, so 0.5 s: the data present counts, not the size claimed.
    WavShape truncated{.frames = 22050, .missingBytes = 22050};  // half the samples are missing
    const Case cases[] = {
        {"mono16.wav", audio_test::MonoWav(0.5), 0.5f},
        {"stereo8.wav", audio_test::Wav(stereo8), 0.25f},
        {"extra.wav", audio_test::Wav(extraChunk), 1.0f},
        {"cut.wav", audio_test::Wav(truncated), 0.5f},
        {"music.ogg", audio_test::OggVorbis(44100, 88200), 2.0f},
    };
    for (const Case& c : cases) {
        auto clip = Clip(c.name, c.bytes);
        EXPECT_NEAR(clip->Length(), c.seconds, 1e-4) << c.name;
    }
}

TEST_F(SoundClipTest, TheSameFileGivesTheSameClip) {
    auto a = Clip("ok.wav", audio_test::MonoWav(0.1));
    EXPECT_EQ(SoundClip::Load("audio/ok.wav"), a);
    EXPECT_EQ(a->Name(), "ok");
    EXPECT_EQ(a->Path(), "audio/ok.wav");
}

TEST_F(SoundClipTest, AMissingClipIsLoggedOnceAndFinishesAtOnce) {
    Log::StartCapture();
    auto clip = SoundClip::Load("audio/nothing.wav");
    auto again = SoundClip::Load("audio/nothing.wav");
    const std::string log = Log::StopCapture();
    // Comparing the whole log proves that the second Load added no line of its own.
    EXPECT_EQ(log, "AUDIO: missing clip \"audio/nothing.wav\"\n");
    EXPECT_TRUE(clip->IsEmpty());
    EXPECT_EQ(clip->Length(), 0.f);

    AudioSource source;
    source.SetClip(clip);
    source.Play();
    // With a length of zero the source is over at once, even before the first tick.
    EXPECT_FALSE(source.IsPlaying());
    AudioSystem::Instance().Tick(1.f / 60);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SoundClipTest, AFileThatIsNoSoundIsReportedAndPlaysAsEmpty) {
    std::vector<uint8_t> header = audio_test::MonoWav(0.5);
    header.resize(20);  // cut inside the format chunk
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    for (auto& [name, bytes] : {std::pair{"text.wav", text}, std::pair{"cut.wav", header}}) {
        Log::StartCapture();
        auto clip = Clip(name, bytes);
        const std::string log = Log::StopCapture();
        EXPECT_NE(log.find("AUDIO: unreadable clip \"audio/" + std::string(name) + "\""), std::string::npos) << log;
        EXPECT_TRUE(clip->IsEmpty());
    }
}

// The generated game sounds must read the same here as in SDL's own decoder, or sources
// would stop early or late against what is heard.
TEST_F(SoundClipTest, GeneratedSoundsAgreeWithSdlsDecoder) {
    const std::filesystem::path dir = std::filesystem::path(TUNDRA_BUILD_ASSETS) / "audio";
    AssetRoot::Set(TUNDRA_BUILD_ASSETS);
    int checked = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".wav") continue;
        auto clip = SoundClip::Load("audio/" + entry.path().filename().string());
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        ASSERT_NE(SDL_LoadWAV(entry.path().c_str(), &spec, &buffer, &bytes), nullptr) << SDL_GetError();
        // Bytes for one sample on every channel: 16-bit stereo gives 2 * 16 / 8 = 4.
        const double frameBytes = spec.channels * SDL_AUDIO_BITSIZE(spec.format) / 8.0;
        const double seconds = bytes / frameBytes / spec.freq;
        SDL_FreeWAV(buffer);
        EXPECT_GT(clip->Length(), 0.f) << entry.path();
        EXPECT_NEAR(clip->Length(), seconds, 1e-4) << entry.path();
        ++checked;
    }
    // Without this an empty folder would pass with nothing compared.
    EXPECT_GT(checked, 0) << "no generated sounds in " << dir;
}

}  // namespace
