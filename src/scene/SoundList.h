#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class SoundClip;
}

namespace tundra {

// A list of sound clips by number, named in scene data as asset paths. Each clip is read
// on first use, so a list of many effects costs nothing until one plays.
class SoundClipList {
public:
    std::vector<std::string>& Paths() { return m_paths; }
    void SetPaths(std::vector<std::string> paths);
    void SetClips(std::vector<std::shared_ptr<platform::SoundClip>> clips);
    int Size() const { return int(m_paths.size()); }
    // None for a number outside the list or an empty entry.
    std::shared_ptr<platform::SoundClip> Get(int no);

private:
    std::vector<std::string> m_paths;
    std::vector<std::shared_ptr<platform::SoundClip>> m_clips;  // read so far
};

// Extra music and effects that continue the main object's lists: music number n past
// the main list's end is entry n - (main list length) here, and so for effects.
class SoundList : public platform::Component {
public:
    void Describe(platform::Schema& s) override;

    SoundClipList m_bgmData;
    SoundClipList m_seData;
};

}  // namespace tundra
