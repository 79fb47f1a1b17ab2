/*
 * Routes taps by table, spot 0 to view 19 and spot 1 to view 18, with Kettei otherwise.
 */
#include "game/views/BG017.h"

#include <array>

#include "game/views/ViewRules.h"

namespace tundra {

namespace {
const std::array<ViewRules::SpotRule, 2> kSpots = {{ViewRules::Spot(0, 19), ViewRules::Spot(1, 18)}};
}

void BG017::OnClick(int no) {
    if (!ViewRules::FollowSpot(*this, kSpots, no)) ViewRules::Kettei(*this);
}

}  // namespace tundra
