/*
 * Sets the entrance wall's pieces from global flags on every StartDraw, and sends taps through the
 * kSpots table, with Kettei as the answer when FollowSpot returns false.
 */
#include "game/views/BG003.h"

#include <array>

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

namespace {
using enum GlobalData::FLAG_ID;
using ViewRules::Spot;
using ViewRules::SpotRule;

// The last row holds two view-and-flags pairs. Both lead to view 6, but they test different locks.
const std::array<SpotRule, 3> kSpots = {{
    Spot(0, 5),
    Spot(1, 4, {FLAG_ID_BG065_CLEAR}),
    {2, 6, {FLAG_ID_BG071_CLEAR, FLAG_ID_BG072_CLEAR}, 6,
     {FLAG_ID_BG077_CLEAR, FLAG_ID_BG078_CLEAR, FLAG_ID_BG080_CLEAR}},
}};
}  // namespace

void BG003::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Ref("m_kanban", m_kanban);
    s.Ref("m_poster", m_poster);
    s.Ref("m_case", m_case);
    s.Ref("m_kabe", m_kabe);
    s.Ref("m_clear", m_clear);
    s.Handler("StartAnim", &BG003::StartAnim);
}

void BG003::StartDraw() {
    ViewRules::ShowEntrancePieces(m_kanban, m_poster, m_case);
    // Negated, unlike the line below: the cover is wanted while the flag is still unset.
    ViewRules::Show(m_kabe, !GlobalData::IsFlag(FLAG_ID_SCRIPT_001));
    ViewRules::Show(m_clear, ViewRules::IsPost());
    QuizBG::StartDraw();
}

void BG003::OnClick(int no) {
    if (!ViewRules::FollowSpot(*this, kSpots, no)) ViewRules::Kettei(*this);
}

void BG003::StartAnim() { StartAnimTrigger("Start"); }

}  // namespace tundra
