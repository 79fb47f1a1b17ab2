#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 79: 3 picture selectors; opens into view 9. Second playthrough.
class BG079 final : public CodeLock {
public:
    BG079() : CodeLock(79) {}
};

}  // namespace tundra
