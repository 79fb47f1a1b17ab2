/*
 * Lets the player use the long brush on the sign, with FLAG_ID_BG004_SET_ITEM as the single record
 * of whether that has happened. OnClick hands the flag to PlaceItem, and StartDraw reads it to
 * draw the finished sign.
 */
#include "game/views/BG004.h"

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

namespace {
constexpr int kResetView = 65;
constexpr int kNeedsTheStickMessage = 101;
constexpr int kWrongItemMessage = 100;
}  // namespace

void BG004::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Ref("m_kanban", m_kanban);
    s.Ref("m_bg", m_bg);
}

void BG004::StartDraw() {
    if (GlobalData::IsFlag(GlobalData::FLAG_ID_BG004_SET_ITEM)) SetDrawObject(m_kanban);
    QuizBG::StartDraw();
}

void BG004::OnClick() {
    // Once the flag is set a tap ends here, without even Kettei, so the brush cannot be used
    // twice.
    if (GlobalData::IsFlag(GlobalData::FLAG_ID_BG004_SET_ITEM) || !m_scene) return;
    switch (m_scene->GetSelectItem()) {
        case GameMainScene::ITEM_ID_LONG_BRUSH:
            ViewRules::PlaySe(*this, GLOBAL_SE_BRUSH_NO);
            ViewRules::PlaceItem(*this, "Start", GameMainScene::ITEM_ID_LONG_BRUSH,
                                 GlobalData::FLAG_ID_BG004_SET_ITEM, ViewRules::RoomOf(m_bg, *this, kResetView));
            break;
        case GameMainScene::ITEM_ID_BRUSH: SetInfoText(kNeedsTheStickMessage); break;
        default: SetInfoText(kWrongItemMessage); break;
    }
    ViewRules::Kettei(*this);
}

}  // namespace tundra
