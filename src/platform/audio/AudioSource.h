#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class SoundClip;

// Plays one clip at a time, once or looping, at a volume, through a mixer group. Its
// state is kept here and advanced by the audio system each frame, whether or not there
// is an output device, so IsPlaying() gives the same answers in a window and headless.
// A paused source does not count as playing (IsPaused() tells), so a paused effect
// channel is free for the next effect; Play() always starts from the beginning.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    void Describe(Schema& s) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Changing the clip stops the source.
    void SetClip(std::shared_ptr<SoundClip> clip);
    void SetClipPath(const std::string& path);  // through the clip cache; "" for none
    const std::shared_ptr<SoundClip>& Clip() const { return m_clipData; }
    const std::string& ClipPath() const { return m_clip; }  // as the scene file names it

    // Without a clip, or with an empty one, the source is over at once.
    void Play();
    void Stop();
    // Pausing holds the position; only a playing source can be paused.
    void Pause(bool pause = true);
    void UnPause() { Pause(false); }
    bool IsPlaying() const { return m_playing && !m_paused; }
    bool IsPaused() const { return m_playing && m_paused; }
    // Seconds into the clip.
    float Time() const { return m_time; }

    // Turning looping off while playing lets the current pass finish.
    void SetLoop(bool loop) { m_loop = loop; }
    bool Loop() const { return m_loop; }
    // Clamped to 0..1. Cancels a running fade: a volume set on purpose wins.
    void SetVolume(float volume);
    float GetVolume() const { return m_volume; }
    void SetMixerGroup(std::string group) { m_mixerGroup = std::move(group); }
    const std::string& MixerGroup() const { return m_mixerGroup; }

    // The output channel this source owns for its whole life.
    int Channel() const { return m_channel; }

private:
    friend class AudioSystem;
    friend class VolumeTween;

    void ResolveClip();
    // The audio system's frame step: true if the clip wrapped round during it.
    bool Advance(float dt);
    void SetVolumeFromFade(float volume);
    // Counts every Play() and Stop(), so the output can tell a restart from a play still running.
    uint64_t CommandSerial() const { return m_serial; }

    std::string m_clip;  // asset path, as in the scene file
    bool m_loop = false;
    float m_volume = 1;
    bool m_playOnAwake = false;
    std::string m_mixerGroup;

    std::shared_ptr<SoundClip> m_clipData;
    bool m_playing = false;
    bool m_paused = false;
    float m_time = 0;
    uint64_t m_serial = 0;
    int m_channel = -1;
};

// The index of the first source that is not playing, -1 when every one is (or for none).
int FirstFreeSource(const std::vector<AudioSource*>& sources);

}  // namespace platform
