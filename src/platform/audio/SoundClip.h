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

private:
    std::string m_path;
    std::string m_file;
    std::string m_name;
    float m_length = 0;
};

}  // namespace platform
