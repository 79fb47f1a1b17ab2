/*
 * Interpolates a volume over accumulated time and writes it to the source on each Advance.
 */
#include "platform/audio/VolumeTween.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"

namespace platform {

VolumeTween::VolumeTween(AudioSource& source, float from, float to, float seconds, bool stopAtEnd)
    : m_source(&source), m_from(from), m_to(to), m_seconds(std::max(0.f, seconds)), m_stopAtEnd(stopAtEnd) {}

bool VolumeTween::Advance(float dt) {
    m_elapsed += std::max(0.f, dt);
    // Halfway from 0.2 to 1.0, t is 0.5 and the volume 0.6. At the end t is exactly 1, so
    // overshoot cannot pass the target, and a zero length never divides.
    const bool done = !(m_elapsed < m_seconds);
    const float t = done ? 1.f : m_elapsed / m_seconds;
    m_source->SetVolumeFromFade(m_from + (m_to - m_from) * t);
    if (done && m_stopAtEnd) m_source->Stop();
    return done;
}

}  // namespace platform
