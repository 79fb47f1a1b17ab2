/*
 * Turns two items into one when a view is tapped while its counterpart is the selected item. One
 * class serves both views, with m_bou telling them apart, and any other selection only brings up
 * an info text.
 */
#include "aids/BrushDetail.h"

#include "foundation/GlobalData.h"
#include "game/GameMainScene.h"
#include "platform/core/Schema.h"

namespace tundra {
namespace {
constexpr int kInfoNotJoinable = 112;
constexpr float kInfoTime = 2;
}  // namespace

void BrushDetail::Describe(platform::Schema& s) {
    ItemDetailObject::Describe(s);
    s.Bool("m_bou", m_bou);
}

void BrushDetail::OnClick() {
    if (!m_scene) return;
    m_scene->KetteiSePlay();
    const int partner = m_bou ? GameMainScene::ITEM_ID_BRUSH : GameMainScene::ITEM_ID_BOU;
    if (m_scene->GetSelectItem() != partner) {
        m_scene->SetInfoText(kInfoNotJoinable, kInfoTime);
        return;
    }
    // Both parts are removed whichever view was tapped. The save is started last, after the item
    // list and the flag have changed.
    m_scene->UnsetItemList(GameMainScene::ITEM_ID_BRUSH);
    m_scene->UnsetItemList(GameMainScene::ITEM_ID_BOU);
    m_scene->SetItemList(GameMainScene::ITEM_ID_LONG_BRUSH);
    m_scene->StartDetailWindow(GameMainScene::ITEM_ID_LONG_BRUSH);
    GlobalData::SetFlag(GlobalData::FLAG_ID_SET_BRUSH);
    m_scene->StartGameSave();
}

}  // namespace tundra
