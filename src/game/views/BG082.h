#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 82: 5 letter wheels; opens into view 12. Second playthrough.
class BG082 final : public CodeLock {
public:
    BG082() : CodeLock(82) {}
};

}  // namespace tundra
