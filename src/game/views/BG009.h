#pragma once
#include "game/views/DrawerCabinet.h"

namespace tundra {

// The drawer cabinet of view 9; its drawers are rows of the cabinet data.
class BG009 final : public DrawerCabinet {
public:
    BG009() : DrawerCabinet(9) {}
};

}  // namespace tundra
