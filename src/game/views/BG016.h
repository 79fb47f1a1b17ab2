#pragma once
#include "game/views/DrawerCabinet.h"

namespace tundra {

// The drawer cabinet of view 16; its drawers are rows of the cabinet data.
class BG016 final : public DrawerCabinet {
public:
    BG016() : DrawerCabinet(16) {}
};

}  // namespace tundra
