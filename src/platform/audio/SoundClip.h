#pragma once
#include <memory>
#include <string>

namespace platform {

// A sound asset (WAV or Ogg Vorbis). Its length comes from the file's own headers, so a
// source plays for the same time with or without an output device; the samples are
// decoded once by the output when there is one.
class SoundClip {
public:
    // Through the cache: the same file gives the same clip. A missing or unreadable file
    // is logged once and gives an empty clip (length 0), which finishes as soon as played.
    // `path` is relative to the asset folder ("audio/ok.wav").
    static std::shared_ptr<SoundClip> Load(const std::string& path);
    // The same, with the samples decoded on a worker (music: long enough to stall a
    // frame). A source may play the clip at once; it starts when IsReady(). A clip already
    // in the cache, ready or still decoding, is given as it is and never decoded again.
    static std::shared_ptr<SoundClip> LoadInBackground(const std::string& path);
    static void ClearCache();

    SoundClip(std::string path, std::string file, float length);
    ~SoundClip();
    SoundClip(const SoundClip&) = delete;
    SoundClip& operator=(const SoundClip&) = delete;

    const std::string& Path() const { return m_path; }  // as asked for
    const std::string& File() const { return m_file; }  // on disk, for the decoder
    const std::string& Name() const { return m_name; }  // file name without folder and extension
    float Length() const { return m_length; }            // seconds
    bool IsEmpty() const { return !(m_length > 0); }
    // The output has the samples (always without one, as in headless runs).
    bool IsReady() const;

private:
    static std::shared_ptr<SoundClip> LoadCached(const std::string& path, bool inBackground);

    std::string m_path;
    std::string m_file;
    std::string m_name;
    float m_length = 0;
};

}  // namespace platform
