#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 73: a row of buttons; the last 5 presses count; opens into view 31.
class BG073 final : public CodeLock {
public:
    BG073() : CodeLock(73) {}
};

}  // namespace tundra
