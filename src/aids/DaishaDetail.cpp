/*
 * Fits wheels to the cart one tap at a time and keeps the progress in two global flags. StartDraw
 * sets the wheel pictures from the flags, while OnClick updates picture, flag, strip icon and item
 * list together. OnClick sets the second flag only when the first is already set, which is why the
 * second alone can stand for a finished cart.
 */
#include "aids/DaishaDetail.h"

#include "aids/DaishaList.h"
#include "foundation/GlobalData.h"
#include "game/GameMainScene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"

namespace tundra {
namespace {
constexpr int kInfoNoWheel = 113;
constexpr float kInfoTime = 2;

void Show(platform::SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

void DaishaDetail::Describe(platform::Schema& s) {
    ItemDetailObject::Describe(s);
    s.Ref("m_taiya1", m_taiya1);
    s.Ref("m_taiya2", m_taiya2);
    s.Ref("m_list", m_list);
}

void DaishaDetail::StartDraw() {
    Show(m_taiya1, GlobalData::IsFlag(GlobalData::FLAG_ID_SET_DAISHA1));
    Show(m_taiya2, GlobalData::IsFlag(GlobalData::FLAG_ID_SET_DAISHA2));
}

void DaishaDetail::OnClick() {
    if (!m_scene || GlobalData::IsFlag(GlobalData::FLAG_ID_SET_DAISHA2)) return;  // both fitted
    m_scene->KetteiSePlay();
    const GameMainScene::ITEM_ID wheel = m_scene->GetSelectItem();
    if (wheel != GameMainScene::ITEM_ID_TAIYA1 && wheel != GameMainScene::ITEM_ID_TAIYA2) {
        m_scene->SetInfoText(kInfoNoWheel, kInfoTime);
        return;
    }
    // The first wheel fitted always takes the first place, whichever wheel it was.
    const bool second = GlobalData::IsFlag(GlobalData::FLAG_ID_SET_DAISHA1);
    Show(second ? m_taiya2 : m_taiya1, true);
    GlobalData::SetFlag(second ? GlobalData::FLAG_ID_SET_DAISHA2 : GlobalData::FLAG_ID_SET_DAISHA1);
    // SetTaiya counts places from 0, so the second place is passed as 1.
    if (m_list) m_list->SetTaiya(second ? 1 : 0);
    // Removes the wheel that was used, not the one matching the place: if ITEM_ID_TAIYA2 is fitted
    // first, m_taiya1 is shown and ITEM_ID_TAIYA2 leaves the list.
    m_scene->UnsetItemList(wheel);
    m_scene->StartGameSave();
}

}  // namespace tundra
