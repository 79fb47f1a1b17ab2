/*
 * Turns the state of attached sources into output calls once per Tick, sending differences rather
 * than repeating everything. A source gets a channel number from Attach, and that number indexes
 * both m_channels and m_mirror, so the two vectors must stay the same length. Tick moves the
 * fades, then compares each source with its Mirror: SendCommands passes on gain, starts, stops and
 * pauses, the source advances, and SendEnd settles what the advance ended. Without an output the
 * same loop runs and the sending is skipped.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundClip.h"
#include "platform/sdl/SdlAudioOutput.h"

namespace platform {

AudioSystem& AudioSystem::Instance() {
    static AudioSystem* system = new AudioSystem();
    return *system;
}

bool AudioSystem::OpenDevice() {
    if (dynamic_cast<SdlAudioOutput*>(m_output.get())) return true;
    // The current output is replaced after Open succeeds, so a failed attempt leaves whatever was
    // in use before.
    std::unique_ptr<SdlAudioOutput> output = SdlAudioOutput::Open();
    if (!output) return false;
    UseOutput(std::move(output));
    return true;
}

void AudioSystem::CloseDevice() {
    // An output of another kind given to UseOutput stays in place; the cast picks out the SDL one.
    if (dynamic_cast<SdlAudioOutput*>(m_output.get())) UseOutput(nullptr);
}

void AudioSystem::UseOutput(std::unique_ptr<AudioOutput> output) {
    m_output = std::move(output);
    // A new output has been told nothing, so each channel goes back to a blank Mirror. Its gain of
    // -1 lies outside the clamped range 0 to 1, which makes the next SendCommands send the gain
    // whatever it is.
    m_mirror.assign(m_channels.size(), Mirror{});
    if (m_output) m_output->ReserveChannels(int(m_channels.size()));
}

void AudioSystem::Tick(float dt) {
    for (size_t i = 0; i < m_fades.size();) {
        // A waiting source's fade is not advanced, so no fade time is lost while its clip is
        // decoded. After an erase the next fade has moved into slot i, so i must stay put or that
        // fade would miss this frame.
        if (IsWaitingForClip(m_fades[i].Source()))
            ++i;
        else if (m_fades[i].Advance(dt))
            m_fades.erase(m_fades.begin() + long(i));
        else
            ++i;
    }
    for (size_t ch = 0; ch < m_channels.size(); ++ch) {
        AudioSource* source = m_channels[ch];
        if (!source) continue;
        if (IsWaitingForClip(*source)) {
            SilenceWhileWaiting(int(ch));
            continue;
        }
        // Starts go out before the position moves, so a clip shorter than a frame is
        // still heard.
        if (m_output) SendCommands(int(ch), *source);
        const bool wrapped = source->Advance(dt);
        if (m_output) SendEnd(int(ch), *source, wrapped);
    }
}

void AudioSystem::SendCommands(int channel, const AudioSource& source) {
    Mirror& m = m_mirror[size_t(channel)];
    // The source's volume and its group's gain multiply, for example 0.5 * 0.5 = 0.25, and a
    // product above 1 is sent as 1.
    const float gain = std::clamp(source.GetVolume() * m_mixer.Gain(source.MixerGroup()), 0.f, 1.f);
    if (gain != m.gain) {  // before a start, so the first samples come at the right level
        m_output->SetGain(channel, gain);
        m.gain = gain;
    }
    const bool running = source.IsPlaying() || source.IsPaused();
    // The serial shows a new command even where the playing state looks the same, such as a
    // restart of a clip already playing. Comparing IsPlaying() alone would miss it.
    if (source.CommandSerial() != m.serial) {
        m.serial = source.CommandSerial();
        if (running) {
            m_output->Play(channel, *source.Clip(), source.Loop());
            m.playing = true;
            m.looping = source.Loop();
            // A start leaves the channel unpaused, so a source that was played and paused before
            // this tick gets Play here and then Pause from the check below.
            m.paused = false;
        } else if (m.playing) {
            m_output->Halt(channel);
            m.playing = m.paused = false;
        }
    }
    if (m.playing && source.IsPaused() != m.paused) {
        m.paused = source.IsPaused();
        m_output->Pause(channel, m.paused);
    }
}

bool AudioSystem::IsClipReady(const SoundClip& clip) const { return !m_output || m_output->IsPrepared(clip); }

bool AudioSystem::IsWaitingForClip(const AudioSource& source) const {
    // The playing or paused test comes first because Clip() is dereferenced after it; an idle
    // source is not waiting, whatever clip it has.
    return (source.IsPlaying() || source.IsPaused()) && !IsClipReady(*source.Clip());
}

void AudioSystem::SilenceWhileWaiting(int channel) {
    Mirror& m = m_mirror[size_t(channel)];
    // m_output needs no check here: Tick calls this for a waiting source, and without an output
    // IsClipReady is true, so nothing waits. The serial is left untouched, so SendCommands still
    // sees the pending command and starts the clip once it is ready.
    if (!m.playing) return;
    m_output->Halt(channel);
    m.playing = m.paused = false;
}

void AudioSystem::SendEnd(int channel, const AudioSource& source, bool wrapped) {
    Mirror& m = m_mirror[size_t(channel)];
    if (!m.playing) return;
    if (!source.IsPlaying() && !source.IsPaused()) {
        // A one-shot channel runs out by itself; cutting it here could clip its tail.
        if (m.looping) m_output->Halt(channel);
        m.playing = m.paused = false;
    } else if (wrapped && !m.looping) {
        // Looping was switched on during the pass the output was told to play once.
        m_output->Play(channel, *source.Clip(), true);
        m.looping = true;
    }
}

void AudioSystem::FadeVolume(AudioSource& source, float to, float seconds, bool stopAtEnd) {
    // The volume is read before the other overload cancels a running fade, so a replacement
    // carries on from the level reached so far.
    FadeVolume(source, source.GetVolume(), to, seconds, stopAtEnd);
}

void AudioSystem::FadeVolume(AudioSource& source, float from, float to, float seconds, bool stopAtEnd) {
    // Removing the old fade first keeps at most one per source; two would overwrite each other's
    // volume in every Tick.
    CancelFade(source);
    source.SetVolumeFromFade(from);
    VolumeTween fade(source, from, to, seconds, stopAtEnd);
    // Written as a negation so that NaN also lands here. The tween then has a length of 0, so
    // Advance(0) finishes at once: it sets the target volume and stops the source if asked.
    if (!(seconds > 0)) {
        fade.Advance(0);
        return;
    }
    m_fades.push_back(fade);
}

bool AudioSystem::IsFading(const AudioSource& source) const {
    return std::any_of(m_fades.begin(), m_fades.end(), [&](const VolumeTween& f) { return &f.Source() == &source; });
}

void AudioSystem::CancelFade(const AudioSource& source) {
    std::erase_if(m_fades, [&](const VolumeTween& f) { return &f.Source() == &source; });
}

void AudioSystem::Reset() {
    // Sources keep their channels, and the output is not called directly from here.
    for (AudioSource* source : m_channels)
        if (source) source->Stop();
    m_fades.clear();
    m_mixer.Clear();
}

int AudioSystem::Attach(AudioSource& source) {
    // The first free slot is reused before the list grows. With {A, null, C} the new source gets
    // channel 1; with three taken slots it gets channel 3 and the output is asked for 4 channels.
    auto it = std::find(m_channels.begin(), m_channels.end(), nullptr);
    if (it != m_channels.end()) {
        *it = &source;
        return int(it - m_channels.begin());
    }
    m_channels.push_back(&source);
    m_mirror.emplace_back();
    if (m_output) m_output->ReserveChannels(int(m_channels.size()));
    return int(m_channels.size() - 1);
}

void AudioSystem::Detach(AudioSource& source) {
    CancelFade(source);
    const int channel = source.Channel();
    // The slot must still hold this very source; otherwise a stale or unset channel number could
    // free a channel that belongs to another.
    if (channel < 0 || size_t(channel) >= m_channels.size() || m_channels[size_t(channel)] != &source) return;
    m_channels[size_t(channel)] = nullptr;
    Mirror& m = m_mirror[size_t(channel)];
    // The halt goes out now because Tick skips empty slots and would not send it later. The blank
    // Mirror then keeps the next source on this channel from inheriting its gain or serial.
    if (m_output && m.playing) m_output->Halt(channel);
    m = Mirror{};
}

void AudioSystem::PrepareClip(const SoundClip& clip) {
    if (m_output) m_output->Prepare(clip);
}

void AudioSystem::PrepareClipInBackground(const SoundClip& clip) {
    if (m_output) m_output->PrepareInBackground(clip);
}

void AudioSystem::ForgetClip(const SoundClip& clip) {
    if (m_output) m_output->Forget(clip);
}

}  // namespace platform
