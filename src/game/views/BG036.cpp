/*
 * Leads on to view 37 by a one-row rule table and deals with a card. ShowCard and TakeCard are
 * given the same item flag, so drawing and taking go by one record.
 */
#include "game/views/BG036.h"

#include <array>

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

namespace {
constexpr int kCardSpot = 1;
const std::array<ViewRules::SpotRule, 1> kSpots = {{ViewRules::Spot(0, 37, {GlobalData::FLAG_ID_BG069_CLEAR})}};
}  // namespace

void BG036::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Ref("m_card", m_card);
}

void BG036::StartDraw() {
    ViewRules::ShowCard(m_card, GlobalData::FLAG_ID_BG036_ITEM);
    QuizBG::StartDraw();
}

void BG036::OnClick(int no) {
    // The rules are asked first; the card spot is looked at only when they return false.
    if (ViewRules::FollowSpot(*this, kSpots, no)) return;
    if (no == kCardSpot) ViewRules::TakeCard(*this, GlobalData::FLAG_ID_BG036_ITEM, m_card);
    else ViewRules::Kettei(*this);
}

}  // namespace tundra
