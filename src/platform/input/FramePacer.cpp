#include "platform/input/FramePacer.h"

#include <SDL.h>

#include <thread>

#include "platform/input/Screen.h"
#include "platform/system/Headless.h"

namespace platform {

FramePacer::FramePacer() { SetRefreshRate(DisplayRefreshRate(0)); }

double FramePacer::DisplayRefreshRate(int displayIndex) {
    SDL_DisplayMode mode;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetCurrentDisplayMode(displayIndex, &mode) == 0 &&
        mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

void FramePacer::SetRefreshRate(double hz) { m_refreshHz = hz > 0 ? hz : 60; }

double FramePacer::TargetFrameSeconds() const { return Screen::VSyncCount() / m_refreshHz; }

void FramePacer::Wait() {
    if (IsHeadless()) return;
    const Clock::time_point now = Clock::now();
    const auto step =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(TargetFrameSeconds()));
    if (!m_started || step.count() <= 0) {
        m_started = true;
        m_last = now;
        return;
    }
    const Clock::time_point deadline = m_last + step;
    if (now >= deadline) {
        m_last = now - deadline > step ? now : deadline;
        return;
    }
    // Sleeping overshoots by up to a millisecond or two; spin for the last stretch.
    constexpr auto kSpin = std::chrono::milliseconds(2);
    if (deadline - now > kSpin) std::this_thread::sleep_for(deadline - now - kSpin);
    while (Clock::now() < deadline) std::this_thread::yield();
    m_last = deadline;
}

}  // namespace platform
