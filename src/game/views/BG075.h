#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 75: 8 picture selectors; opens into view 33.
class BG075 final : public CodeLock {
public:
    BG075() : CodeLock(75) {}
};

}  // namespace tundra
