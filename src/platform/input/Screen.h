#pragma once

namespace platform {

// The drawable size of the window in pixels and the vertical-sync count the frame loop
// paces itself by. The app sets the size whenever the window reports it; until then the
// design area's 540 x 960 stands in. A minimised window reports no area; the last real
// size is kept so that nothing divides by zero.
class Screen {
public:
    static void SetSize(int width, int height);
    static int Width();
    static int Height();

    // 1 draws on every display refresh, 2 on every second, up to 4; 0 leaves the loop
    // unpaced. Other values are clamped into 0..4.
    static void SetVSyncCount(int count);
    static int VSyncCount();
};

}  // namespace platform
