/*
 * Draws one room from the game's flags and routes its taps. StartDraw picks one of two lock sets
 * by ViewRules::IsPost, shows the room's pieces and card, and leaves the items to the base. A tap
 * is offered to the spot table first, then to the card, and anything else ends in
 * ViewRules::Kettei.
 */
#include "game/views/BG001.h"

#include <array>

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

namespace {
using enum GlobalData::FLAG_ID;
using FLAG_ID = GlobalData::FLAG_ID;
using ViewRules::Spot;
using ViewRules::SpotRule;

// Both sets need the same length, since StartDraw chooses between them in one conditional
// expression.
constexpr std::array<FLAG_ID, 3> kLocksPre = {FLAG_ID_BG070_CLEAR, FLAG_ID_BG069_CLEAR, FLAG_ID_BG068_CLEAR};
constexpr std::array<FLAG_ID, 3> kLocksPost = {FLAG_ID_BG080_CLEAR, FLAG_ID_BG081_CLEAR, FLAG_ID_BG082_CLEAR};
constexpr int kCardSpot = 3;

const std::array<SpotRule, 3> kSpots = {{
    Spot(0, 3),
    {1, 2, {FLAG_ID_BG068_CLEAR}, 2, {FLAG_ID_BG082_CLEAR}},
    {2, 11, {FLAG_ID_BG016_ITEM_LEFT, FLAG_ID_BG016_ITEM_RIGHT}, 11,
     {FLAG_ID_BG079_CLEAR, FLAG_ID_BG012_ITEM_LEFT2, FLAG_ID_BG012_ITEM_CENTER2, FLAG_ID_BG012_ITEM_RIGHT2,
      FLAG_ID_BG028_ITEM, FLAG_ID_BG031_ITEM_LEFT2, FLAG_ID_BG025_ITEM, FLAG_ID_BG036_ITEM}},
}};
}  // namespace

void BG001::Describe(platform::Schema& s) {
    // The base binds the arrow numbers and the OnClick handlers; without this call the room's
    // buttons would not reach OnClick.
    QuizBG::Describe(s);
    s.RefList("m_q", m_q);
    s.Ref("m_kanban", m_kanban);
    s.Ref("m_poster", m_poster);
    s.Ref("m_case", m_case);
    s.Ref("m_clear", m_clear);
    s.Ref("m_card", m_card);
}

void BG001::StartDraw() {
    const bool post = ViewRules::IsPost();
    ViewRules::ShowIndicators(m_q, post ? kLocksPost : kLocksPre);
    ViewRules::ShowEntrancePieces(m_kanban, m_poster, m_case);
    ViewRules::Show(m_clear, post);
    ViewRules::ShowCard(m_card, FLAG_ID_BG001_ITEM);
    QuizBG::StartDraw();
}

void BG001::OnClick(int no) {
    if (ViewRules::FollowSpot(*this, kSpots, no)) return;
    if (no == kCardSpot) ViewRules::TakeCard(*this, FLAG_ID_BG001_ITEM, m_card);
    else ViewRules::Kettei(*this);
}

}  // namespace tundra
