#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 61: a row of buttons; the last 8 presses count; opens into view 9.
class BG061 final : public CodeLock {
public:
    BG061() : CodeLock(61) {}
};

}  // namespace tundra
