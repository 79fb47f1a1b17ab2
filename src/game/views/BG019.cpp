/*
 * Routes spots 0 and 1 to views 20 and 21 by table, keeps spot 2 for a surprise, and shows m_clear
 * only while IsPost holds.
 */
#include "game/views/BG019.h"

#include <array>

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

namespace {
constexpr int kSurpriseSpot = 2;
const std::array<ViewRules::SpotRule, 2> kSpots = {{ViewRules::Spot(0, 20), ViewRules::Spot(1, 21)}};
}  // namespace

void BG019::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Ref("m_clear", m_clear);
}

void BG019::StartDraw() {
    ViewRules::Show(m_clear, ViewRules::IsPost());
    QuizBG::StartDraw();
}

void BG019::OnClick(int no) {
    if (ViewRules::FollowSpot(*this, kSpots, no)) return;
    // Spot 2 is absent from kSpots, so it gets here through FollowSpot's false.
    if (no == kSurpriseSpot) ViewRules::PostSurprise(*this, GLOBAL_SE_QUESTION_NO);
    else ViewRules::Kettei(*this);
}

}  // namespace tundra
