#pragma once
#include <chrono>

namespace platform {

// Keeps a windowed frame loop at the display's refresh rate divided by the screen's
// vertical-sync count (60 Hz and count 2 give 30 frames a second). Headless runs use a
// fixed frame time and never sleep.
class FramePacer {
public:
    // Takes the refresh rate of display 0 when video is up, else 60 Hz.
    FramePacer();

    // The current mode's refresh rate of a display; 60 when SDL cannot tell.
    static double DisplayRefreshRate(int displayIndex);
    // Values of 0 or less mean 60 Hz.
    void SetRefreshRate(double hz);
    double RefreshRate() const { return m_refreshHz; }

    // Screen::VSyncCount() refreshes; 0 when the count is 0 (unpaced).
    double TargetFrameSeconds() const;
    // Call once per frame, after presenting: returns one target frame after the previous
    // call. A loop that fell behind by more than a frame starts afresh instead of
    // rushing to catch up.
    void Wait();
    // Forget the previous frame (after a pause, a long load).
    void Restart() { m_started = false; }

private:
    using Clock = std::chrono::steady_clock;
    double m_refreshHz = 60;
    bool m_started = false;
    Clock::time_point m_last;
};

}  // namespace platform
