/*
 * Keeps the window size and vertical-sync count in file-wide variables behind static accessors,
 * without locking.
 */
#include "platform/input/Screen.h"

#include <algorithm>

namespace platform {
namespace {
int g_width = 540;
int g_height = 960;
int g_vsyncCount = 1;
}  // namespace

void Screen::SetSize(int width, int height) {
    // One bad dimension rejects both, so width and height stay a matching pair.
    if (width <= 0 || height <= 0) return;
    g_width = width;
    g_height = height;
}
int Screen::Width() { return g_width; }
int Screen::Height() { return g_height; }

void Screen::SetVSyncCount(int count) { g_vsyncCount = std::clamp(count, 0, 4); }
int Screen::VSyncCount() { return g_vsyncCount; }

}  // namespace platform
