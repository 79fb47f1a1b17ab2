#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 70: a row of buttons; the last 7 presses count; opens into view 12.
class BG070 final : public CodeLock {
public:
    BG070() : CodeLock(70) {}
};

}  // namespace tundra
