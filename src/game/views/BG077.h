#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 77: 4 picture selectors; opens into view 9. Second playthrough.
class BG077 final : public CodeLock {
public:
    BG077() : CodeLock(77) {}
};

}  // namespace tundra
