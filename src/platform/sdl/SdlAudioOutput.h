#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/audio/AudioOutput.h"

struct Mix_Chunk;

namespace platform {

// The sound card through SDL_mixer: channel n of the audio system is mixer channel n,
// clips are decoded into the device's format once, on load or on their first play.
class SdlAudioOutput : public AudioOutput {
public:
    // nullptr, with one log line, when SDL has no audio device to give.
    static std::unique_ptr<SdlAudioOutput> Open();
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void ReserveChannels(int count) override;
    void Prepare(const SoundClip& clip) override;
    void PrepareInBackground(const SoundClip& clip) override;
    bool IsPrepared(const SoundClip& clip) override;
    void Forget(const SoundClip& clip) override;
    void Play(int channel, const SoundClip& clip, bool loop) override;
    void Halt(int channel) override;
    void Pause(int channel, bool pause) override;
    void SetGain(int channel, float gain) override;

    // What SDL_mixer itself says: still sounding, and paused.
    bool IsChannelPlaying(int channel) const;
    bool IsChannelPaused(int channel) const;
    int ChannelVolume(int channel) const;  // 0..128

private:
    // One clip decoding on a worker thread, which writes only here and then ends.
    struct Decode {
        std::thread worker;
        Mix_Chunk* chunk = nullptr;
        std::string error;
        std::atomic<bool> done{false};
    };

    SdlAudioOutput() = default;
    Mix_Chunk* ChunkFor(const SoundClip& clip);
    // Waits for the clip's worker and keeps what it decoded as the clip's chunk.
    void FinishDecode(const SoundClip& clip);

    // nullptr for a clip the decoder refused, so it is not retried on every play.
    std::unordered_map<const SoundClip*, Mix_Chunk*> m_chunks;
    std::unordered_map<const SoundClip*, std::unique_ptr<Decode>> m_decoding;
    int m_channels = 0;
};

}  // namespace platform
