#pragma once
#include <chrono>
#include <functional>

namespace platform {

// Keeps a windowed frame loop at the display's refresh rate divided by the screen's
// vertical-sync count (60 Hz and count 2 give 30 frames a second). Between frames the
// loop sleeps to the deadline; it never spins, so an idle window costs next to nothing.
// Headless runs use a fixed frame time and never sleep.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // Waits at most `timeout` for an event and handles it; true when the event should be
    // answered with a frame at once (a tap), false on a timeout or an event that can wait.
    using EventWait = std::function<bool(std::chrono::milliseconds timeout)>;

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
    // call, sleeping in `events` (whole milliseconds, as event waits go) and then in a
    // precise sleep for the rest. An event that asks for a frame ends the wait early and
    // the next frame is timed from then. A loop that fell behind by more than a frame
    // starts afresh instead of rushing to catch up.
    void Wait(const EventWait& events = {});
    // Forget the previous frame (after a pause, a long load).
    void Restart() { m_started = false; }
    // The next Wait of any pacer returns at once, and the frames after it are timed from
    // then: a frame that asked for a scene or loaded one is not followed by a pause, which
    // would only hold back the scene's first picture. Callable from anywhere in a frame.
    static void NextFrameAtOnce();

private:
    double m_refreshHz = 60;
    bool m_started = false;
    Clock::time_point m_last;
};

}  // namespace platform
