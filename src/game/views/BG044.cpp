/*
 * Shows the chicken by the flag that view 43 uses for putting it into the pod, and sends taps
 * through a rule table. The view keeps no progress of its own, so StartDraw reads the flag on
 * entry.
 */
#include "game/views/BG044.h"

#include <array>

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

namespace {
using enum GlobalData::FLAG_ID;
using ViewRules::Spot;
// Spots 0 and 1 hang on the same lock flag, spot 2 on a different one.
const std::array<ViewRules::SpotRule, 3> kSpots = {{
    Spot(0, 45, {FLAG_ID_BG075_CLEAR}),
    Spot(1, 46, {FLAG_ID_BG075_CLEAR}),
    Spot(2, 47, {FLAG_ID_BG063_CLEAR}),
}};
}  // namespace

void BG044::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Ref("m_chicken", m_chicken);
}

void BG044::StartDraw() {
    ViewRules::Show(m_chicken, GlobalData::IsFlag(FLAG_ID_BG043_SET_ITEM));
    QuizBG::StartDraw();
}

void BG044::OnClick(int no) {
    if (!ViewRules::FollowSpot(*this, kSpots, no)) ViewRules::Kettei(*this);
}

}  // namespace tundra
