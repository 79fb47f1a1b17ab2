#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 66: 4 picture selectors; opens into view 9.
class BG066 final : public CodeLock {
public:
    BG066() : CodeLock(66) {}
};

}  // namespace tundra
