#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 81: 4 picture selectors; opens into view 12. Second playthrough.
class BG081 final : public CodeLock {
public:
    BG081() : CodeLock(81) {}
};

}  // namespace tundra
