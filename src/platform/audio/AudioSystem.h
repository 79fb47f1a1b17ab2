#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/VolumeTween.h"

namespace platform {

class AudioOutput;
class AudioSource;
class SoundClip;

// Owns the mixer, the volume fades and the list of sources, each on a channel of its
// own. Tick() is frame stage 6. Without an output (headless, or no sound card) sources
// still play for their clips' lengths; with one, each source's state is mirrored to it.
// A source told to play a clip that the output is still decoding in the background
// waits at its start, with its fade, and sets off once the samples are there: it counts
// as playing meanwhile, and the output hears nothing of it, not even a clip it replaced.
class AudioSystem {
public:
    // Never destroyed, so sources and clips that outlive main() can still sign off.
    static AudioSystem& Instance();

    // SDL_mixer on the default device. False, and silent, when there is none. Call
    // CloseDevice before SDL_Quit.
    bool OpenDevice();
    void CloseDevice();
    bool HasOutput() const { return m_output != nullptr; }
    // Another output in place of SDL_mixer (tests); nullptr for none.
    void UseOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput* Output() const { return m_output.get(); }

    // Fades first, then for every source: starts and stops to the output, the play
    // position, and what its end means to the output.
    void Tick(float dt);

    AudioMixer& Mixer() { return m_mixer; }

    // The output has the clip's samples (always, without an output).
    bool IsClipReady(const SoundClip& clip) const;

    // Fades from the source's current volume. A fade started on a source that already
    // has one replaces it; zero seconds sets the volume at once.
    void FadeVolume(AudioSource& source, float to, float seconds, bool stopAtEnd = false);
    void FadeVolume(AudioSource& source, float from, float to, float seconds, bool stopAtEnd);
    bool IsFading(const AudioSource& source) const;
    void CancelFade(const AudioSource& source);

    // Stops every source, drops the fades and empties the mixer.
    void Reset();

private:
    friend class AudioSource;
    friend class SoundClip;

    // What the output was last told about a channel.
    struct Mirror {
        uint64_t serial = 0;
        bool playing = false;
        bool looping = false;
        bool paused = false;
        float gain = -1;
    };

    AudioSystem() = default;
    int Attach(AudioSource& source);
    void Detach(AudioSource& source);
    void PrepareClip(const SoundClip& clip);
    void PrepareClipInBackground(const SoundClip& clip);
    // Playing, or paused, a clip the output is still decoding.
    bool IsWaitingForClip(const AudioSource& source) const;
    // The output stops what the channel played before: the source moved on to a clip
    // that is not ready yet.
    void SilenceWhileWaiting(int channel);
    void ForgetClip(const SoundClip& clip);
    void SendCommands(int channel, const AudioSource& source);
    void SendEnd(int channel, const AudioSource& source, bool wrapped);

    std::vector<AudioSource*> m_channels;  // by channel; nullptr for a free one
    std::vector<Mirror> m_mirror;
    std::vector<VolumeTween> m_fades;
    AudioMixer m_mixer;
    std::unique_ptr<AudioOutput> m_output;
};

}  // namespace platform
