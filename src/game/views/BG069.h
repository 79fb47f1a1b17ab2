#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 69: a row of buttons; the last 5 presses count; opens into view 12.
class BG069 final : public CodeLock {
public:
    BG069() : CodeLock(69) {}
};

}  // namespace tundra
