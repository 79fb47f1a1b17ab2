#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 78: 5 picture selectors; opens into view 9. Second playthrough.
class BG078 final : public CodeLock {
public:
    BG078() : CodeLock(78) {}
};

}  // namespace tundra
