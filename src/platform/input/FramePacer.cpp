/*
 * Times the frame loop against deadlines on the steady clock: Wait measures from the time the
 * previous call stored, using the refresh rate and the screen's vertical-sync count. A
 * process-wide flag lets code that holds no pacer cut the next wait short. The other state belongs
 * to the pacer, so a first or restarted Wait only records the time and returns.
 */
#include "platform/input/FramePacer.h"

#include <SDL.h>

#include <atomic>
#include <thread>

#include "platform/input/Screen.h"
#include "platform/system/Headless.h"

namespace platform {
namespace {

std::atomic<bool> g_nextFrameAtOnce{false};

}  // namespace

void FramePacer::NextFrameAtOnce() { g_nextFrameAtOnce.store(true, std::memory_order_relaxed); }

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

void FramePacer::Wait(const EventWait& events) {
    // Taken before the headless return, so a request is used up there too; the exchange makes it
    // count for one Wait.
    const bool atOnce = g_nextFrameAtOnce.exchange(false, std::memory_order_relaxed);
    if (IsHeadless()) return;
    const Clock::time_point now = Clock::now();
    const auto step =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(TargetFrameSeconds()));
    if (!m_started || step.count() <= 0 || atOnce) {
        m_started = true;
        m_last = now;
        return;
    }
    const Clock::time_point deadline = m_last + step;
    if (now >= deadline) {
        // At 60 Hz and count 1 a step is about 16.7 ms. A call 5 ms late keeps the old deadline as
        // its base, so the next frame makes up the delay; one 20 ms late starts from now.
        m_last = now - deadline > step ? now : deadline;
        return;
    }
    // Event waits time out in whole milliseconds and may wake late by about one; the
    // last stretch is a plain sleep to the deadline, which the kernel keeps to tens of
    // microseconds.
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (!events || left.count() < 2) break;
        if (events(left - std::chrono::milliseconds(1))) {
            m_last = Clock::now();
            return;
        }
    }
    std::this_thread::sleep_until(deadline);
    m_last = deadline;
}

}  // namespace platform
