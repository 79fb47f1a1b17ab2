#pragma once

namespace platform {

class AudioSource;

// A straight-line fade of one source's volume, advanced by the audio system each frame.
// With stopAtEnd the source is stopped once the target is reached (a music fade-out).
class VolumeTween {
public:
    VolumeTween(AudioSource& source, float from, float to, float seconds, bool stopAtEnd);

    // Sets the volume for the time passed; true once the fade is over.
    bool Advance(float dt);
    AudioSource& Source() const { return *m_source; }
    float Target() const { return m_to; }

private:
    AudioSource* m_source;
    float m_from, m_to, m_seconds;
    float m_elapsed = 0;
    bool m_stopAtEnd;
};

}  // namespace platform
