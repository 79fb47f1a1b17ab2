#include "platform/sdl/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <string>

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
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warn("AUDIO", std::string("no audio device, playing silent: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    output->m_channels = Mix_AllocateChannels(-1);
    return output;
}

SdlAudioOutput::~SdlAudioOutput() {
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : m_chunks)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::ReserveChannels(int count) {
    if (count > m_channels) m_channels = Mix_AllocateChannels(count);
}

Mix_Chunk* SdlAudioOutput::ChunkFor(const SoundClip& clip) {
    auto it = m_chunks.find(&clip);
    if (it != m_chunks.end()) return it->second;
    Mix_Chunk* chunk = clip.IsEmpty() ? nullptr : Mix_LoadWAV(clip.File().c_str());
    if (!chunk && !clip.IsEmpty())
        Log::Error("AUDIO", "cannot decode clip \"" + clip.Path() + "\": " + Mix_GetError());
    m_chunks.emplace(&clip, chunk);
    return chunk;
}

void SdlAudioOutput::Prepare(const SoundClip& clip) { ChunkFor(clip); }

void SdlAudioOutput::Forget(const SoundClip& clip) {
    auto it = m_chunks.find(&clip);
    if (it == m_chunks.end()) return;
    if (it->second) Mix_FreeChunk(it->second);  // halts the channels still playing it
    m_chunks.erase(it);
}

void SdlAudioOutput::Play(int channel, const SoundClip& clip, bool loop) {
    Mix_Chunk* chunk = ChunkFor(clip);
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
    Mix_Volume(channel, int(std::lround(gain * MIX_MAX_VOLUME)));
}

bool SdlAudioOutput::IsChannelPlaying(int channel) const { return Mix_Playing(channel) != 0; }
bool SdlAudioOutput::IsChannelPaused(int channel) const { return Mix_Paused(channel) != 0; }
int SdlAudioOutput::ChannelVolume(int channel) const { return Mix_Volume(channel, -1); }

}  // namespace platform
