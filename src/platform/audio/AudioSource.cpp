/*
 * Holds the playback state of one sound as plain values: playing, paused, position and volume.
 * Play, Stop and Pause only change these values; Advance moves the position on by the frame time
 * and decides whether the clip ends or wraps. The constructor gets an output channel from
 * AudioSystem, and the destructor detaches from it.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Schema.h"

namespace platform {

AudioSource::AudioSource() { m_channel = AudioSystem::Instance().Attach(*this); }

AudioSource::~AudioSource() { AudioSystem::Instance().Detach(*this); }

void AudioSource::Describe(Schema& s) {
    s.String("m_clip", m_clip);
    s.Bool("m_loop", m_loop);
    s.Float("m_volume", m_volume);
    s.Bool("m_playOnAwake", m_playOnAwake);
    s.String("m_mixerGroup", m_mixerGroup);
    // A button can play or stop a source straight from the scene data.
    s.Handler("Play", &AudioSource::Play);
    s.Handler("Stop", &AudioSource::Stop);
}

void AudioSource::Awake() {
    // Brings a volume from scene data into 0..1 without cancelling a fade.
    SetVolumeFromFade(m_volume);
    ResolveClip();
}

// Waits for Start so that a source on an object that is not yet active stays quiet.
void AudioSource::Start() {
    if (m_playOnAwake) Play();
}

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::ResolveClip() {
    // Loads only when the path differs from the clip held. An empty path leaves m_clipData alone,
    // so a clip without a path given to SetClip survives Play.
    if (!m_clip.empty() && (!m_clipData || m_clipData->Path() != m_clip)) m_clipData = SoundClip::Load(m_clip);
}

void AudioSource::SetClip(std::shared_ptr<SoundClip> clip) {
    Stop();
    m_clip = clip ? clip->Path() : std::string();
    m_clipData = std::move(clip);
}

void AudioSource::SetClipPath(const std::string& path) {
    Stop();
    m_clip = path;
    m_clipData = nullptr;
    ResolveClip();
}

void AudioSource::Play() {
    ResolveClip();
    // Counted even if the source is already playing, which is how a restart can be noticed.
    ++m_serial;
    m_time = 0;
    m_paused = false;
    m_playing = m_clipData && !m_clipData->IsEmpty();
}

void AudioSource::Stop() {
    ++m_serial;
    m_time = 0;
    m_paused = false;
    m_playing = false;
}

void AudioSource::Pause(bool pause) { m_paused = pause && m_playing; }

void AudioSource::SetVolume(float volume) {
    AudioSystem::Instance().CancelFade(*this);
    SetVolumeFromFade(volume);
}

void AudioSource::SetVolumeFromFade(float volume) {
    // NaN needs its own case, since std::clamp would let it through.
    m_volume = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
}

bool AudioSource::Advance(float dt) {
    if (!IsPlaying()) return false;
    m_time += std::max(0.f, dt);
    const float length = m_clipData->Length();
    if (m_time < length) return false;
    if (!m_loop) {
        m_playing = false;
        m_time = 0;
        return false;
    }
    // Keeps the overshoot so the loop stays in time: 2.5 seconds into a 2 second clip becomes 0.5.
    m_time = std::fmod(m_time, length);
    return true;
}

// Null entries are skipped, and a paused source counts as free.
int FirstFreeSource(const std::vector<AudioSource*>& sources) {
    for (size_t i = 0; i < sources.size(); ++i)
        if (sources[i] && !sources[i]->IsPlaying()) return int(i);
    return -1;
}

}  // namespace platform
