/*
 * Routes spots 0 and 1 to views 22 and 23 by table, keeps spot 2 for a surprise, and shows m_clear
 * only while IsPost holds.
 */
#include "game/views/BG021.h"

#include <array>

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

namespace {
constexpr int kSurpriseSpot = 2;
const std::array<ViewRules::SpotRule, 2> kSpots = {{ViewRules::Spot(0, 22), ViewRules::Spot(1, 23)}};
}  // namespace

void BG021::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Ref("m_clear", m_clear);
}

void BG021::StartDraw() {
    ViewRules::Show(m_clear, ViewRules::IsPost());
    QuizBG::StartDraw();
}

void BG021::OnClick(int no) {
    if (ViewRules::FollowSpot(*this, kSpots, no)) return;
    // Spot 2 is absent from kSpots, so it gets here through FollowSpot's false.
    if (no == kSurpriseSpot) ViewRules::PostSurprise(*this, GLOBAL_SE_BIKKURI_NO);
    else ViewRules::Kettei(*this);
}

}  // namespace tundra
