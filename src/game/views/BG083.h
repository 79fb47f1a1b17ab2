#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 83: 5 picture selectors; opens into view 31. Second playthrough.
class BG083 final : public CodeLock {
public:
    BG083() : CodeLock(83) {}
};

}  // namespace tundra
