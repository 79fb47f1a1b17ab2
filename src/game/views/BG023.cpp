/*
 * Routes taps by table, spot 0 to view 24 and spot 1 to view 25, with Kettei otherwise.
 */
#include "game/views/BG023.h"

#include <array>

#include "game/views/ViewRules.h"

namespace tundra {

namespace {
const std::array<ViewRules::SpotRule, 2> kSpots = {{ViewRules::Spot(0, 24), ViewRules::Spot(1, 25)}};
}

void BG023::OnClick(int no) {
    if (!ViewRules::FollowSpot(*this, kSpots, no)) ViewRules::Kettei(*this);
}

}  // namespace tundra
