#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 72: 6 letter wheels; opens into view 16.
class BG072 final : public CodeLock {
public:
    BG072() : CodeLock(72) {}
};

}  // namespace tundra
