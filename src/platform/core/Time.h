#pragma once
#include <cstdint>

namespace platform {

// Frame clock of the run: the frame time the loop hands to Update, and the frame count.
struct Time {
    static float DeltaTime();
    static double Elapsed();      // seconds of game time since the loop started
    static int64_t FrameCount();  // frames completed so far

    static void Advance(float dt);  // the frame loop only
    static void Reset();
};

}  // namespace platform
