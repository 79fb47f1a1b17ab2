#pragma once
#include "game/views/DrawerCabinet.h"

namespace tundra {

// The drawer cabinet of view 12; its drawers are rows of the cabinet data.
class BG012 final : public DrawerCabinet {
public:
    BG012() : DrawerCabinet(12) {}
};

}  // namespace tundra
