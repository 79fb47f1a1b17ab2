#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 67: 4 picture selectors; opens into view 9.
class BG067 final : public CodeLock {
public:
    BG067() : CodeLock(67) {}
};

}  // namespace tundra
