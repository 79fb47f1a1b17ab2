/*
 * Handles two spots that each change meaning with a flag. The cart spot takes the cart until
 * FLAG_ID_BG006_SET_ITEM is set and then follows kCaseSpot; the door spot leads to the keyhole
 * view until FLAG_ID_BG006_CLEAR is set and then to the hall. View 8 sets the flag that makes
 * StartDraw open the door.
 */
#include "game/views/BG006.h"

#include <array>

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

namespace {
using enum GlobalData::FLAG_ID;

constexpr int kCartSpot = 0;
constexpr int kDoorSpot = 1;
constexpr int kCaseView = 7;
constexpr int kKeyholeView = 8;
constexpr int kHallView = 48;
constexpr int kClearedAtOnceView = 66;
constexpr int kClearedOnEndView = 71;
constexpr int kNeedsWheelsMessage = 104;
constexpr int kWrongItemMessage = 105;

const std::array<ViewRules::SpotRule, 1> kCaseSpot = {{ViewRules::Spot(kCartSpot, kCaseView, {FLAG_ID_BG071_CLEAR})}};
const std::array<ViewRules::SpotRule, 1> kOpenDoorSpot = {
    {{kDoorSpot, kHallView, {FLAG_ID_BG071_CLEAR, FLAG_ID_BG072_CLEAR}, kHallView,
      {FLAG_ID_BG078_CLEAR, FLAG_ID_BG080_CLEAR}}}};
}  // namespace

void BG006::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Ref("m_clear", m_clear);
    s.Ref("m_case", m_case);
    s.Ref("m_door", m_door);
    s.Ref("m_bg", m_bg);
    s.Ref("m_bg1", m_bg1);
}

void BG006::StartDraw() {
    QuizBG::StartDraw();
    ViewRules::Show(m_clear, ViewRules::IsPost());
    if (GlobalData::IsFlag(FLAG_ID_BG006_SET_ITEM)) SetDrawObject(m_case);
    // The order of the tests matters: the key's flag can still be set after the door has opened,
    // so the finished state is tested first to keep the sound and the slide from repeating.
    if (GlobalData::IsFlag(FLAG_ID_BG006_CLEAR)) {
        SetDrawObject(m_door);
    } else if (GlobalData::IsFlag(FLAG_ID_BG008_SET_ITEM)) {
        // The key has turned in view 8: the door slides open as the player arrives.
        ViewRules::PlaySe(*this, GLOBAL_SE_HIKIDO_NO);
        ViewRules::OpenOnEntry(*this, "Start1", FLAG_ID_BG006_CLEAR);
    }
}

void BG006::ActiveAfterDraw() {
    if (!GlobalData::IsFlag(FLAG_ID_BG061_CLEAR)) StartAnimTrigger("StartLoop");
}

void BG006::OnClick(int no) {
    if (no == kCartSpot) {
        // FollowSpot's result is not used here, so a tap it turns down gets no Kettei, unlike a
        // tap on an unknown spot.
        if (GlobalData::IsFlag(FLAG_ID_BG006_SET_ITEM)) ViewRules::FollowSpot(*this, kCaseSpot, no);
        else OnCartSpot();
        return;
    }
    if (no == kDoorSpot) {
        if (GlobalData::IsFlag(FLAG_ID_BG006_CLEAR)) ViewRules::FollowSpot(*this, kOpenDoorSpot, no);
        else ViewRules::GoTo(*this, kKeyholeView);
        return;
    }
    ViewRules::Kettei(*this);
}

void BG006::OnCartSpot() {
    if (!m_scene) return;
    // Two checks with their own messages: another item gives 105, while the cart without
    // FLAG_ID_SET_DAISHA2 gives 104. Only a cart that passes both is placed.
    if (m_scene->GetSelectItem() != GameMainScene::ITEM_ID_DAISHA) {
        SetInfoText(kWrongItemMessage);
        ViewRules::Kettei(*this);
        return;
    }
    if (!GlobalData::IsFlag(FLAG_ID_SET_DAISHA2)) {
        SetInfoText(kNeedsWheelsMessage);
        ViewRules::Kettei(*this);
        return;
    }
    ViewRules::PlaySe(*this, GLOBAL_SE_DAISHA_NO);
    // View 66 is reset at once, before the clip is requested, while view 71 is handed to
    // PlaceItem. The pointer is tested because RoomOf may give null.
    if (QuizBG* room = ViewRules::RoomOf(m_bg, *this, kClearedAtOnceView)) room->NumberReset();
    ViewRules::PlaceItem(*this, "Start2", GameMainScene::ITEM_ID_DAISHA, FLAG_ID_BG006_SET_ITEM,
                         ViewRules::RoomOf(m_bg1, *this, kClearedOnEndView));
}

}  // namespace tundra
