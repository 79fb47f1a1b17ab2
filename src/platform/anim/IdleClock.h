#pragma once

namespace platform {

// How long the player has left a window alone. Decorative animation layers (falling snow,
// a bobbing arrow) rest once that passes kDecorationsRestAfter: a window left alone shows
// a still picture, draws nothing and costs next to nothing. The next touch, click, key or
// mouse move wakes them where they stopped. Headless runs never rest: their frames are
// counted, not watched, and what a screenshot shows must not depend on how long the
// script waited.
class IdleClock {
public:
    static constexpr double kDecorationsRestAfter = 10;  // seconds

    // Once per frame, after the frame's input: `active` when the player did anything.
    static void Tick(float dt, bool active);
    static bool DecorationsResting();
    static double IdleSeconds();
    static void Reset();
};

}  // namespace platform
