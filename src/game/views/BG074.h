#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 74: 3 digit wheels; opens into view 31.
class BG074 final : public CodeLock {
public:
    BG074() : CodeLock(74) {}
};

}  // namespace tundra
