/*
 * Accepts the poster on a tap and draws it in place once FLAG_ID_BG010_SET_ITEM is set. Any other
 * selection only brings up a message.
 */
#include "game/views/BG010.h"

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

namespace {
constexpr int kResetView = 62;
constexpr int kWrongItemMessage = 106;
}  // namespace

void BG010::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Ref("m_poster", m_poster);
    s.Ref("m_bg", m_bg);
}

void BG010::StartDraw() {
    if (GlobalData::IsFlag(GlobalData::FLAG_ID_BG010_SET_ITEM)) SetDrawObject(m_poster);
    QuizBG::StartDraw();
}

void BG010::OnClick() {
    // Stops before the selection is read, so a poster already placed gives neither the wrong-item
    // message nor Kettei.
    if (GlobalData::IsFlag(GlobalData::FLAG_ID_BG010_SET_ITEM) || !m_scene) return;
    if (m_scene->GetSelectItem() == GameMainScene::ITEM_ID_POSTER)
        ViewRules::PlaceItem(*this, "Start", GameMainScene::ITEM_ID_POSTER, GlobalData::FLAG_ID_BG010_SET_ITEM,
                             ViewRules::RoomOf(m_bg, *this, kResetView));
    else SetInfoText(kWrongItemMessage);
    ViewRules::Kettei(*this);
}

}  // namespace tundra
