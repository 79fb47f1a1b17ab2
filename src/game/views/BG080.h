#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 80: a row of buttons; the last 6 presses count; opens into view 12. Second playthrough.
class BG080 final : public CodeLock {
public:
    BG080() : CodeLock(80) {}
};

}  // namespace tundra
