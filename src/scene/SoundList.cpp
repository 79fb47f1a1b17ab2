/*
 * Holds numbered sound clips as paths beside a cache of loaded clips; SetPaths drops the cache,
 * and Get loads an entry on first use and keeps it.
 */
#include "scene/SoundList.h"

#include "platform/audio/SoundClip.h"
#include "platform/core/Schema.h"

namespace tundra {

void SoundClipList::SetPaths(std::vector<std::string> paths) {
    m_paths = std::move(paths);
    m_clips.clear();
}

void SoundClipList::SetClips(std::vector<std::shared_ptr<platform::SoundClip>> clips) {
    m_paths.clear();
    for (auto& c : clips) m_paths.push_back(c ? c->Path() : std::string());
    m_clips = std::move(clips);
}

std::shared_ptr<platform::SoundClip> SoundClipList::Get(int no) {
    if (no < 0 || no >= Size()) return nullptr;
    // Paths() lets callers change the list's length directly, so the cache is resized to match
    // before it is indexed.
    if (m_clips.size() != m_paths.size()) m_clips.resize(m_paths.size());
    auto& clip = m_clips[size_t(no)];
    if (!clip && !m_paths[size_t(no)].empty()) clip = platform::SoundClip::Load(m_paths[size_t(no)]);
    return clip;
}

void SoundList::Describe(platform::Schema& s) {
    s.StringList("m_bgmData", m_bgmData.Paths());
    s.StringList("m_seData", m_seData.Paths());
}

}  // namespace tundra
