/*
 * Draws the hall from global flags and redirects its back arrow when the locks are solved.
 * StartDraw picks the flag lists for the current playthrough and sets m_backBg before the base
 * class draws. Taps try the two table spots first, then the card.
 */
#include "game/views/BG025.h"

#include <array>

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

namespace {
using enum GlobalData::FLAG_ID;
using FLAG_ID = GlobalData::FLAG_ID;
using ViewRules::FlagList;

constexpr int kCardSpot = 2;
constexpr std::array<FLAG_ID, 2> kLocksPre = {FLAG_ID_BG073_CLEAR, FLAG_ID_BG074_CLEAR};
constexpr std::array<FLAG_ID, 2> kLocksPost = {FLAG_ID_BG083_CLEAR, FLAG_ID_CLEAR};
const FlagList kLocksSolvedPre = {FLAG_ID_BG073_CLEAR, FLAG_ID_BG074_CLEAR};
// The shortcut waits for this flag alone, although the second playthrough's indicators also show
// FLAG_ID_CLEAR.
const FlagList kLocksSolvedPost = {FLAG_ID_BG083_CLEAR};

const std::array<ViewRules::SpotRule, 2> kSpots = {{
    {0, 26, {FLAG_ID_BG063_CLEAR, FLAG_ID_BG069_CLEAR}, 26,
     {FLAG_ID_BG079_CLEAR, FLAG_ID_BG081_CLEAR, FLAG_ID_BG028_ITEM, FLAG_ID_BG036_ITEM}},
    {1, 31, {FLAG_ID_BG031_ITEM_LEFT, FLAG_ID_BG031_ITEM_RIGHT}, 31, {FLAG_ID_BG031_ITEM_LEFT2}},
}};
}  // namespace

void BG025::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.RefList("m_q", m_q);
    s.Ref("m_game1", m_game1);
    s.Ref("m_game2", m_game2);
    s.Ref("m_clear", m_clear);
    s.Ref("m_card", m_card);
}

void BG025::StartDraw() {
    const bool post = ViewRules::IsPost();
    ViewRules::ShowIndicators(m_q, post ? kLocksPost : kLocksPre);
    ViewRules::Show(m_game1, GlobalData::IsFlag(FLAG_ID_BG028_CLEAR_LEFT));
    ViewRules::Show(m_game2, GlobalData::IsFlag(FLAG_ID_BG028_CLEAR_RIGHT));
    ViewRules::Show(m_clear, post);
    ViewRules::ShowCard(m_card, FLAG_ID_BG025_ITEM);
    // Rebuilt on every draw from the view file's arrow, so the shortcut follows the flags
    // (a new game, or the second playthrough with its own lock).
    if (!m_backBgRead) {
        // Saved once, before the first overwrite below. Reading it again later could store 11 as
        // the view file's own arrow and lose the real one.
        m_sceneBackBg = m_backBg;
        m_backBgRead = true;
    }
    // With only FLAG_ID_BG073_CLEAR set in the first playthrough the arrow keeps the view file's
    // target; with FLAG_ID_BG074_CLEAR as well it becomes 11.
    m_backBg = (post ? kLocksSolvedPost : kLocksSolvedPre).AllSet() ? kShortcutBackView : m_sceneBackBg;
    QuizBG::StartDraw();
}

void BG025::OnClick(int no) {
    if (ViewRules::FollowSpot(*this, kSpots, no)) return;
    if (no == kCardSpot) ViewRules::TakeCard(*this, FLAG_ID_BG025_ITEM, m_card);
    else ViewRules::Kettei(*this);
}

}  // namespace tundra
