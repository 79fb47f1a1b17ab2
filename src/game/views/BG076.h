#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 76: 16 picture selectors; opens into view 43.
class BG076 final : public CodeLock {
public:
    BG076() : CodeLock(76) {}
};

}  // namespace tundra
