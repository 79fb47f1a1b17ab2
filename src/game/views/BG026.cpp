/*
 * Draws a door and two game pictures from global flags and routes the taps on them. On entry
 * StartDraw either draws the door as already open or, with the key flag set and the clear flag
 * not, starts the opening. OnClick reads the same clear flag to choose between the keyhole and the
 * way through.
 */
#include "game/views/BG026.h"

#include <array>

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

namespace {
using enum GlobalData::FLAG_ID;

constexpr int kDoorSpot = 0;
constexpr int kKeyholeView = 27;
const std::array<ViewRules::SpotRule, 1> kThroughDoor = {
    {{kDoorSpot, 32, {FLAG_ID_BG063_CLEAR, FLAG_ID_BG069_CLEAR}, 32,
      {FLAG_ID_BG079_CLEAR, FLAG_ID_BG081_CLEAR, FLAG_ID_BG036_ITEM}}}};
const std::array<ViewRules::SpotRule, 1> kSpots = {
    {{1, 28, {FLAG_ID_BG064_CLEAR}, 28, {FLAG_ID_BG028_ITEM}}}};
}  // namespace

void BG026::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Ref("m_game1", m_game1);
    s.Ref("m_game2", m_game2);
    s.Ref("m_door", m_door);
}

void BG026::StartDraw() {
    QuizBG::StartDraw();
    ViewRules::Show(m_game1, GlobalData::IsFlag(FLAG_ID_BG028_CLEAR_LEFT));
    ViewRules::Show(m_game2, GlobalData::IsFlag(FLAG_ID_BG028_CLEAR_RIGHT));
    // Tested before the key flag, so with both set the door is simply drawn and neither sound nor
    // clip is started again.
    if (GlobalData::IsFlag(FLAG_ID_BG026_CLEAR)) {
        SetDrawObject(m_door);
    } else if (GlobalData::IsFlag(FLAG_ID_BG027_SET_ITEM)) {
        ViewRules::PlaySe(*this, GLOBAL_SE_HIKIDO_NO);
        ViewRules::OpenOnEntry(*this, "Start", FLAG_ID_BG026_CLEAR);
    }
}

void BG026::OnClick(int no) {
    // A tap on the door ends here whatever FollowSpot answers, so it reaches neither kSpots nor
    // the Kettei below.
    if (no == kDoorSpot) {
        if (GlobalData::IsFlag(FLAG_ID_BG026_CLEAR)) ViewRules::FollowSpot(*this, kThroughDoor, no);
        else ViewRules::GoTo(*this, kKeyholeView);
        return;
    }
    if (!ViewRules::FollowSpot(*this, kSpots, no)) ViewRules::Kettei(*this);
}

}  // namespace tundra
