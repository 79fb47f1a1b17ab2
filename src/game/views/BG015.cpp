/*
 * Draws the landing with its two lock indicators, then answers taps in order: the kSpots table,
 * the surprise spot, and Kettei for the rest.
 */
#include "game/views/BG015.h"

#include <array>

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

namespace {
using enum GlobalData::FLAG_ID;
using FLAG_ID = GlobalData::FLAG_ID;

constexpr int kSurpriseSpot = 1;
constexpr std::array<FLAG_ID, 2> kLocks = {FLAG_ID_BG071_CLEAR, FLAG_ID_BG072_CLEAR};
const std::array<ViewRules::SpotRule, 1> kSpots = {
    {ViewRules::Spot(0, 16, {FLAG_ID_BG016_ITEM_LEFT, FLAG_ID_BG016_ITEM_RIGHT})}};
}  // namespace

void BG015::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.RefList("m_q", m_q);
    s.Ref("m_clear", m_clear);
}

void BG015::StartDraw() {
    QuizBG::StartDraw();
    ViewRules::Show(m_clear, ViewRules::IsPost());
    ViewRules::ShowIndicators(m_q, kLocks);
}

void BG015::OnClick(int no) {
    if (ViewRules::FollowSpot(*this, kSpots, no)) return;
    // Spot 1 has no row in kSpots, so the surprise depends on FollowSpot returning false for a
    // spot it does not list.
    if (no == kSurpriseSpot) ViewRules::PostSurprise(*this, GLOBAL_SE_BIKKURI_NO);
    else ViewRules::Kettei(*this);
}

}  // namespace tundra
