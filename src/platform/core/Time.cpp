/*
 * Holds the frame clock in variables shared by the whole program, moved on by Advance and read by
 * the getters.
 */
#include "platform/core/Time.h"

namespace platform {
namespace {
float g_dt = 0;
double g_elapsed = 0;
int64_t g_frames = 0;
}  // namespace

float Time::DeltaTime() { return g_dt; }
double Time::Elapsed() { return g_elapsed; }
int64_t Time::FrameCount() { return g_frames; }

void Time::Advance(float dt) {
    g_dt = dt;
    // Summed as double, so small steps still count late in a long run.
    g_elapsed += dt;
    ++g_frames;
}

void Time::Reset() {
    g_dt = 0;
    g_elapsed = 0;
    g_frames = 0;
}

}  // namespace platform
