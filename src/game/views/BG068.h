#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 68: 10 picture selectors; opens into view 12.
class BG068 final : public CodeLock {
public:
    BG068() : CodeLock(68) {}
};

}  // namespace tundra
