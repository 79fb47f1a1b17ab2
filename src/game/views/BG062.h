#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 62: 3 picture selectors; opens into view 9.
class BG062 final : public CodeLock {
public:
    BG062() : CodeLock(62) {}
};

}  // namespace tundra
