/*
 * Draws a corridor from flags and sends its six spots through one rule table. StartDraw settles
 * which objects are visible; OnClick leaves the choice of view to FollowSpot and plays Kettei when
 * that returns false.
 */
#include "game/views/BG032.h"

#include <array>

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

namespace {
using enum GlobalData::FLAG_ID;
using FLAG_ID = GlobalData::FLAG_ID;
using ViewRules::Spot;

constexpr std::array<FLAG_ID, 2> kLocks = {FLAG_ID_BG075_CLEAR, FLAG_ID_BG076_CLEAR};
// Rows built with Spot give one view and one flag list; the others spell out a second pair. Spot 3
// names view 36 in both, but with different flags: two lock flags first, the card's item flag
// second.
const std::array<ViewRules::SpotRule, 6> kSpots = {{
    {0, 33, {FLAG_ID_BG033_ITEM}, 33, {FLAG_ID_BG081_CLEAR}},
    Spot(1, 34, {FLAG_ID_BG075_CLEAR}),
    Spot(2, 35, {FLAG_ID_BG075_CLEAR}),
    {3, 36, {FLAG_ID_BG069_CLEAR, FLAG_ID_BG075_CLEAR}, 36, {FLAG_ID_BG036_ITEM}},
    {4, 38, {FLAG_ID_BG076_CLEAR}, 38, {FLAG_ID_BG079_CLEAR}},
    Spot(5, 43, {FLAG_ID_BG043_SET_ITEM}),
}};
}  // namespace

void BG032::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.RefList("m_q", m_q);
    s.Ref("m_clear", m_clear);
    s.Ref("m_pod", m_pod);
}

void BG032::StartDraw() {
    ViewRules::Show(m_clear, ViewRules::IsPost());
    ViewRules::Show(m_pod, GlobalData::IsFlag(FLAG_ID_BG043_CLEAR));
    ViewRules::ShowIndicators(m_q, kLocks);
    QuizBG::StartDraw();
}

void BG032::OnClick(int no) {
    if (!ViewRules::FollowSpot(*this, kSpots, no)) ViewRules::Kettei(*this);
}

}  // namespace tundra
