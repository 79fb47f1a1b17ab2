/*
 * Plays sound clips through SDL_mixer. Open brings up SDL audio and then the mixer device, and the
 * destructor takes them down in reverse order. A decoded chunk is kept in m_chunks under the
 * address of its clip; a background decode waits in m_decoding until FinishDecode joins its worker
 * and moves the result over. The workers touch neither map and no lock guards them, so calls have
 * to come from one thread. Because the address is the key, a clip must be forgotten before it is
 * destroyed.
 */
#include "platform/sdl/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <string>
#include <system_error>

#include "platform/audio/SoundClip.h"
#include "platform/core/Log.h"

namespace platform {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn("AUDIO", std::string("no audio device, playing silent: ") + SDL_GetError());
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warn("AUDIO", std::string("no Ogg Vorbis decoder, such clips stay silent: ") + Mix_GetError());
    // 1024 sample frames at 44100 Hz are about 23 ms of sound per buffer, which bounds how soon a
    // new sound can be heard.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warn("AUDIO", std::string("no audio device, playing silent: ") + Mix_GetError());
        // No object exists yet whose destructor would undo the two steps above, so they are undone
        // here.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    // An argument of -1 changes nothing and returns the current number of channels.
    output->m_channels = Mix_AllocateChannels(-1);
    return output;
}

SdlAudioOutput::~SdlAudioOutput() {
    // Workers decode against the open device: they finish before it closes.
    while (!m_decoding.empty()) FinishDecode(*m_decoding.begin()->first);
    // Nothing may still be playing from the chunks when they are freed below.
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : m_chunks)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::ReserveChannels(int count) {
    // The count only grows: a smaller one would make SDL_mixer stop the channels that are cut off.
    if (count > m_channels) m_channels = Mix_AllocateChannels(count);
}

Mix_Chunk* SdlAudioOutput::ChunkFor(const SoundClip& clip) {
    // A decode under way is waited for rather than started a second time.
    if (m_decoding.count(&clip)) FinishDecode(clip);
    auto it = m_chunks.find(&clip);
    if (it != m_chunks.end()) return it->second;
    Mix_Chunk* chunk = clip.IsEmpty() ? nullptr : Mix_LoadWAV(clip.File().c_str());
    if (!chunk && !clip.IsEmpty())
        Log::Error("AUDIO", "cannot decode clip \"" + clip.Path() + "\": " + Mix_GetError());
    // A null chunk is stored too, so a refused clip is logged once and later lookups end at the
    // find above.
    m_chunks.emplace(&clip, chunk);
    return chunk;
}

void SdlAudioOutput::Prepare(const SoundClip& clip) { ChunkFor(clip); }

void SdlAudioOutput::PrepareInBackground(const SoundClip& clip) {
    if (clip.IsEmpty() || m_chunks.count(&clip) || m_decoding.count(&clip)) return;
    auto decode = std::make_unique<Decode>();
    // The worker keeps this plain pointer; it stays valid when the unique_ptr moves into the map,
    // since the Decode itself does not move.
    Decode* d = decode.get();
    try {
        // SDL_mixer converts into the open device's format, which only changes as the
        // device closes; the destructor waits for the worker first.
        d->worker = std::thread([d, file = clip.File()] {
            d->chunk = Mix_LoadWAV(file.c_str());
            if (!d->chunk) d->error = Mix_GetError();  // SDL keeps errors per thread
            // Set last: the release pairs with the acquire in IsPrepared, so whoever sees it also
            // sees chunk and error.
            d->done.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        ChunkFor(clip);  // no thread to be had: decode here, as a plain load would
        return;
    }
    m_decoding.emplace(&clip, std::move(decode));
}

bool SdlAudioOutput::IsPrepared(const SoundClip& clip) {
    auto it = m_decoding.find(&clip);
    // True means no decode is pending, so it also holds for a clip that was refused or never asked
    // for.
    if (it == m_decoding.end()) return true;
    if (!it->second->done.load(std::memory_order_acquire)) return false;
    FinishDecode(clip);
    return true;
}

void SdlAudioOutput::FinishDecode(const SoundClip& clip) {
    auto it = m_decoding.find(&clip);
    if (it == m_decoding.end()) return;
    std::unique_ptr<Decode> d = std::move(it->second);
    m_decoding.erase(it);
    // Only after the join may chunk and error be read, and destroying a thread that is still
    // joinable would end the process.
    if (d->worker.joinable()) d->worker.join();
    if (!d->chunk) Log::Error("AUDIO", "cannot decode clip \"" + clip.Path() + "\": " + d->error);
    m_chunks[&clip] = d->chunk;
}

void SdlAudioOutput::Forget(const SoundClip& clip) {
    // A worker still running would otherwise leave its chunk filed under an address that another
    // clip may take over later.
    FinishDecode(clip);
    auto it = m_chunks.find(&clip);
    if (it == m_chunks.end()) return;
    if (it->second) Mix_FreeChunk(it->second);  // halts the channels still playing it
    m_chunks.erase(it);
}

void SdlAudioOutput::Play(int channel, const SoundClip& clip, bool loop) {
    Mix_Chunk* chunk = ChunkFor(clip);
    // A clip without sound still silences the channel, so the sound before it does not play on.
    if (!chunk) {
        Mix_HaltChannel(channel);
        return;
    }
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
        Log::Once("AUDIO", std::string("cannot play on a mixer channel: ") + Mix_GetError());
}

void SdlAudioOutput::Halt(int channel) { Mix_HaltChannel(channel); }

void SdlAudioOutput::Pause(int channel, bool pause) {
    if (pause)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

void SdlAudioOutput::SetGain(int channel, float gain) {
    // Scales 0..1 to the mixer's 0..128: a gain of 0.5 gives 64.
    Mix_Volume(channel, int(std::lround(gain * MIX_MAX_VOLUME)));
}

bool SdlAudioOutput::IsChannelPlaying(int channel) const { return Mix_Playing(channel) != 0; }
bool SdlAudioOutput::IsChannelPaused(int channel) const { return Mix_Paused(channel) != 0; }
int SdlAudioOutput::ChannelVolume(int channel) const { return Mix_Volume(channel, -1); }

}  // namespace platform
