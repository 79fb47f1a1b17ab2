/*
 * Draws a hall from two conditions, the pen's flag for the menu and the second playthrough for
 * m_clear, and sends taps through a rule table. A tap for which FollowSpot returns false gets a
 * Kettei.
 */
#include "game/views/BG048.h"

#include <array>

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

namespace {
using enum GlobalData::FLAG_ID;
using ViewRules::Spot;
// Only spot 2 has a separate second pair: the view stays 51, but the flag changes from BG070's to
// BG080's.
const std::array<ViewRules::SpotRule, 6> kSpots = {{
    Spot(0, 49, {FLAG_ID_BG071_CLEAR}),
    Spot(1, 50, {FLAG_ID_BG071_CLEAR}),
    {2, 51, {FLAG_ID_BG070_CLEAR}, 51, {FLAG_ID_BG080_CLEAR}},
    Spot(3, 52, {FLAG_ID_BG070_CLEAR}),
    Spot(4, 53, {FLAG_ID_BG071_CLEAR}),
    Spot(5, 54, {FLAG_ID_BG072_CLEAR}),
}};
}  // namespace

void BG048::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Ref("m_menu", m_menu);
    s.Ref("m_clear", m_clear);
}

void BG048::StartDraw() {
    ViewRules::Show(m_menu, GlobalData::IsFlag(FLAG_ID_BG053_SET_ITEM));
    ViewRules::Show(m_clear, ViewRules::IsPost());
    QuizBG::StartDraw();
}

void BG048::OnClick(int no) {
    if (!ViewRules::FollowSpot(*this, kSpots, no)) ViewRules::Kettei(*this);
}

}  // namespace tundra
