#pragma once
// Clips written on the fly into a private asset folder, and an output that records what
// the audio system tells it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/AssetRoot.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundClip.h"

namespace audio_test {

// Byte by byte: GCC 12 sees a false overflow in vector::insert at -O2.
inline void Put(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}
inline void Append(std::vector<uint8_t>& b, const std::vector<uint8_t>& more) {
    for (uint8_t v : more) b.push_back(v);
}
inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}

struct WavShape {
    uint32_t rate = 22050;
    uint16_t channels = 1;
    uint16_t bits = 16;
    uint32_t frames = 0;
    bool listChunkFirst = false;  // an odd-sized chunk before the samples
    uint32_t missingBytes = 0;    // data cut off at the end of the file
};

inline std::vector<uint8_t> Wav(const WavShape& s) {
    const uint16_t block = uint16_t(s.channels * s.bits / 8);
    const uint32_t dataBytes = s.frames * block;
    std::vector<uint8_t> b;
    Put(b, "RIFF");
    Put32(b, 0);
    Put(b, "WAVE");
    if (s.listChunkFirst) {
        Put(b, "LIST");
        Put32(b, 3);
        Put(b, "abc");  // with the pad byte
    }
    Put(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, s.channels);
    Put32(b, s.rate);
    Put32(b, s.rate * block);
    Put16(b, block);
    Put16(b, s.bits);
    Put(b, "data");
    Put32(b, dataBytes);
    b.resize(b.size() + dataBytes - s.missingBytes, 0);
    const uint32_t riff = uint32_t(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = uint8_t(riff >> (8 * i));
    return b;
}

// 16000 Hz, so quarter seconds are whole numbers of samples.
inline std::vector<uint8_t> MonoWav(double seconds, uint32_t rate = 16000) {
    WavShape s;
    s.rate = rate;
    s.frames = uint32_t(seconds * rate + 0.5);
    return Wav(s);
}

// The two pages of an Ogg Vorbis stream that carry its rate and its sample count.
inline std::vector<uint8_t> OggVorbis(uint32_t rate, uint64_t samples) {
    auto page = [](std::vector<uint8_t>& b, uint8_t type, uint64_t granule, uint32_t sequence,
                   const std::vector<uint8_t>& packet) {
        Put(b, "OggS");
        b.push_back(0);
        b.push_back(type);
        Put32(b, uint32_t(granule));
        Put32(b, uint32_t(granule >> 32));
        Put32(b, 0x1234);  // stream serial
        Put32(b, sequence);
        Put32(b, 0);  // checksum, not looked at
        b.push_back(1);
        b.push_back(uint8_t(packet.size()));
        Append(b, packet);
    };
    std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 1};
    Put32(id, rate);
    id.resize(30, 0);
    id[29] = 1;
    std::vector<uint8_t> b;
    page(b, 2, 0, 0, id);
    page(b, 0, samples / 2, 1, std::vector<uint8_t>(40, 0x55));
    page(b, 4, samples, 2, std::vector<uint8_t>(40, 0x55));
    return b;
}

// A private asset folder for the test; the clip cache, the sources and the mixer start
// empty and the system has no output.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldRoot = platform::AssetRoot::Dir();
        m_dir = std::filesystem::temp_directory_path() /
                ("tundra-audio-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir / "audio");
        platform::AssetRoot::Set(m_dir.string());
        platform::SoundClip::ClearCache();
        platform::AudioSystem::Instance().UseOutput(nullptr);
        platform::AudioSystem::Instance().Reset();
    }
    void TearDown() override {
        platform::AudioSystem::Instance().Reset();
        platform::AudioSystem::Instance().UseOutput(nullptr);
        platform::SoundClip::ClearCache();
        platform::AssetRoot::Set(m_oldRoot);
        std::filesystem::remove_all(m_dir);
    }

    // Writes audio/NAME and loads it.
    std::shared_ptr<platform::SoundClip> Clip(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(m_dir / "audio" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return platform::SoundClip::Load("audio/" + name);
    }

    std::filesystem::path m_dir;
    std::string m_oldRoot;
};

// Every call as one line: "play 2 loop", "gain 0 0.50", "halt 1", "pause 0", "resume 0".
class RecordingOutput : public platform::AudioOutput {
public:
    explicit RecordingOutput(std::vector<std::string>& log) : m_log(log) {}
    void ReserveChannels(int count) override { m_reserved = std::max(m_reserved, count); }
    void Prepare(const platform::SoundClip&) override {}
    void Forget(const platform::SoundClip&) override {}
    void Play(int channel, const platform::SoundClip& clip, bool loop) override {
        m_log.push_back("play " + std::to_string(channel) + " " + clip.Name() + (loop ? " loop" : ""));
    }
    void Halt(int channel) override { m_log.push_back("halt " + std::to_string(channel)); }
    void Pause(int channel, bool pause) override {
        m_log.push_back((pause ? "pause " : "resume ") + std::to_string(channel));
    }
    void SetGain(int channel, float gain) override {
        char text[32];
        std::snprintf(text, sizeof text, "gain %d %.2f", channel, gain);
        m_log.push_back(text);
    }
    int m_reserved = 0;

private:
    std::vector<std::string>& m_log;
};

}  // namespace audio_test
