#pragma once
#include "game/views/DrawerCabinet.h"

namespace tundra {

// The drawer cabinet of view 31; its drawers are rows of the cabinet data.
class BG031 final : public DrawerCabinet {
public:
    BG031() : DrawerCabinet(31) {}
};

}  // namespace tundra
