#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 64: 6 letter wheels; opens into view 9.
class BG064 final : public CodeLock {
public:
    BG064() : CodeLock(64) {}
};

}  // namespace tundra
