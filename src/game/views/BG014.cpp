/*
 * Shows two lock indicators and routes taps on the stairs. Spot 0 picks its view in code because
 * its target depends on flags, while other spots go through the kSpots table.
 */
#include "game/views/BG014.h"

#include <array>

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

namespace {
using enum GlobalData::FLAG_ID;
using FLAG_ID = GlobalData::FLAG_ID;

constexpr int kOnSpot = 0;
constexpr std::array<FLAG_ID, 2> kLocks = {FLAG_ID_BG071_CLEAR, FLAG_ID_BG072_CLEAR};
const ViewRules::FlagList kShortcutOpen = {FLAG_ID_BG073_CLEAR, FLAG_ID_BG074_CLEAR};
const std::array<ViewRules::SpotRule, 1> kSpots = {{ViewRules::Spot(1, 15, {FLAG_ID_BG083_CLEAR})}};
}  // namespace

void BG014::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.RefList("m_q", m_q);
    s.Ref("m_clear", m_clear);
}

void BG014::StartDraw() {
    ViewRules::Show(m_clear, ViewRules::IsPost());
    ViewRules::ShowIndicators(m_q, kLocks);
    QuizBG::StartDraw();
}

void BG014::OnClick(int no) {
    if (no == kOnSpot) {
        // In the first playthrough, with both flags set, this gives 25; with one unset it gives
        // 17. The second playthrough gives 17 whatever the flags.
        ViewRules::GoTo(*this, !ViewRules::IsPost() && kShortcutOpen.AllSet() ? 25 : 17);
        return;
    }
    if (!ViewRules::FollowSpot(*this, kSpots, no)) ViewRules::Kettei(*this);
}

}  // namespace tundra
