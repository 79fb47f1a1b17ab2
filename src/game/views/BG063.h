#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 63: a row of buttons; the last 4 presses count; opens into view 9.
class BG063 final : public CodeLock {
public:
    BG063() : CodeLock(63) {}
};

}  // namespace tundra
