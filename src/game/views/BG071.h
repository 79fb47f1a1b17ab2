#pragma once
#include "game/views/CodeLock.h"

namespace tundra {

// Lock of view 71: 4 digit wheels; opens into view 16.
class BG071 final : public CodeLock {
public:
    BG071() : CodeLock(71) {}
};

}  // namespace tundra
