#pragma once

namespace platform {

class SoundClip;

// Where the audio system sends what its sources do: SDL_mixer in a window, nothing in
// headless runs. Every source owns one channel for its whole life. The sources' state
// never depends on the output; it only follows it.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    virtual void ReserveChannels(int count) = 0;
    // Decode now rather than on the first play (called as a clip is loaded).
    virtual void Prepare(const SoundClip& clip) = 0;
    // The same on a worker, for a clip long enough that decoding it would stall a frame.
    // A Play of the clip before it is prepared waits for the worker.
    virtual void PrepareInBackground(const SoundClip& clip) { Prepare(clip); }
    // False while the clip is still being decoded in the background.
    virtual bool IsPrepared(const SoundClip&) { return true; }
    // The clip is going away: drop its samples, silencing any channel still using them.
    virtual void Forget(const SoundClip& clip) = 0;

    // Starts the clip from the beginning, cutting off whatever the channel played.
    virtual void Play(int channel, const SoundClip& clip, bool loop) = 0;
    virtual void Halt(int channel) = 0;
    virtual void Pause(int channel, bool pause) = 0;
    virtual void SetGain(int channel, float gain) = 0;  // 0..1
};

}  // namespace platform
