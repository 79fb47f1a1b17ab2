#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 65: 4 picture selectors; opens into view 9.
class BG065 final : public CodeLock {
public:
    BG065() : CodeLock(65) {}
};

}  // namespace tundra
