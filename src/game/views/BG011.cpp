/*
 * Controls a door whose state is spread over two flags: FLAG_ID_BG013_SET_ITEM says the key has
 * turned, FLAG_ID_BG011_CLEAR that the door is open. StartDraw moves it from the first state to
 * the second on entry, and OnDoorSpot picks the destination from the door, the playthrough and
 * what is left to do beyond it.
 */
#include "game/views/BG011.h"

#include <array>

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

namespace {
using enum GlobalData::FLAG_ID;
using FLAG_ID = GlobalData::FLAG_ID;
using ViewRules::FlagList;

constexpr int kCabinetSpot = 0;
constexpr int kDoorSpot = 1;
constexpr int kCabinetView = 12;
constexpr int kKeyholeView = 13;
constexpr int kStairsView = 14;
constexpr int kSecondWingView = 25;
constexpr int kResetView = 68;

constexpr std::array<FLAG_ID, 3> kLocksPre = {FLAG_ID_BG070_CLEAR, FLAG_ID_BG069_CLEAR, FLAG_ID_BG068_CLEAR};
constexpr std::array<FLAG_ID, 3> kLocksPost = {FLAG_ID_BG080_CLEAR, FLAG_ID_BG081_CLEAR, FLAG_ID_BG082_CLEAR};

const std::array<ViewRules::SpotRule, 1> kSpots = {
    {{kCabinetSpot, kCabinetView, {FLAG_ID_BG012_ITEM_LEFT, FLAG_ID_BG012_ITEM_CENTER, FLAG_ID_BG012_ITEM_RIGHT},
      kCabinetView, {FLAG_ID_BG012_ITEM_LEFT2, FLAG_ID_BG012_ITEM_CENTER2, FLAG_ID_BG012_ITEM_RIGHT2}}}};
// When all of a playthrough's flags are set, nothing remains behind the door and OnDoorSpot stops
// leading there.
const FlagList kBeyondDonePre = {FLAG_ID_BG016_ITEM_LEFT, FLAG_ID_BG016_ITEM_RIGHT};
const FlagList kBeyondDonePost = {FLAG_ID_BG079_CLEAR, FLAG_ID_BG081_CLEAR, FLAG_ID_BG082_CLEAR,
                                  FLAG_ID_BG028_ITEM,  FLAG_ID_BG031_ITEM_LEFT2, FLAG_ID_BG025_ITEM,
                                  FLAG_ID_BG036_ITEM};
}  // namespace

void BG011::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.RefList("m_q", m_q);
    s.Ref("m_door", m_door);
    s.Ref("m_bg", m_bg);
}

void BG011::StartDraw() {
    QuizBG::StartDraw();
    // Tested before the key's flag, so a door already open is just drawn and does not play its
    // opening again.
    if (GlobalData::IsFlag(FLAG_ID_BG011_CLEAR)) {
        SetDrawObject(m_door);
    } else if (GlobalData::IsFlag(FLAG_ID_BG013_SET_ITEM)) {
        ViewRules::PlaySe(*this, GLOBAL_SE_HIKIDO_KINZOKU_NO);
        ViewRules::OpenOnEntry(*this, "Start", FLAG_ID_BG011_CLEAR, ViewRules::RoomOf(m_bg, *this, kResetView));
    }
    ViewRules::ShowIndicators(m_q, ViewRules::IsPost() ? kLocksPost : kLocksPre);
}

void BG011::OnClick(int no) {
    if (ViewRules::FollowSpot(*this, kSpots, no)) return;
    if (no == kDoorSpot) OnDoorSpot();
    else ViewRules::Kettei(*this);
}

void BG011::OnDoorSpot() {
    if (!GlobalData::IsFlag(FLAG_ID_BG011_CLEAR)) {
        ViewRules::GoTo(*this, kKeyholeView);
        return;
    }
    if (!ViewRules::IsPost()) {
        // Taking only the left item still leads to view 14; with both taken the tap does nothing,
        // not even Kettei.
        if (!kBeyondDonePre.AllSet()) ViewRules::GoTo(*this, kStairsView);
        return;
    }
    if (kBeyondDonePost.AllSet()) return;
    // Reached only in the second playthrough: view 14 while FLAG_ID_BG083_CLEAR is unset, view 25
    // afterwards.
    ViewRules::GoTo(*this, GlobalData::IsFlag(FLAG_ID_BG083_CLEAR) ? kSecondWingView : kStairsView);
}

}  // namespace tundra
