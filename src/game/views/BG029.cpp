/*
 * Serves both coin slots with one body of code, m_left choosing only the flag that marks the slot
 * as filled. A tap checks the selected item and, if it is a coin, blocks clicks and hands the
 * coin, flag and target view to a UseItem.
 */
#include "game/views/BG029.h"

#include <memory>

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

namespace {
constexpr int kMachinesView = 28;
constexpr int kWrongItemMessage = 107;
}  // namespace

void BG029::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Bool("m_left", m_left);
    s.Handler("OnAnimEvent", &BG029::OnAnimEvent);
}

void BG029::OnClick(int) {
    const FLAG_ID slot = m_left ? GlobalData::FLAG_ID_BG029_SET_ITEM : GlobalData::FLAG_ID_BG030_SET_ITEM;
    // A filled slot or an absent scene ends the tap silently; m_scene is used unchecked from here
    // on.
    if (GlobalData::IsFlag(slot) || !m_scene) return;
    const int coin = m_scene->GetSelectItem();
    if (coin != GameMainScene::ITEM_ID_COIN1 && coin != GameMainScene::ITEM_ID_COIN2) {
        SetInfoText(kWrongItemMessage);
        ViewRules::Kettei(*this);
        return;
    }
    // View 28's machine ends the blocking.
    m_scene->ClickNG(true);
    StartUseItem(std::make_unique<UseItem>("Start", coin, slot, kMachinesView, nullptr, 0.5f, false));
}

void BG029::OnAnimEvent() { ViewRules::PlaySe(*this, GLOBAL_SE_COIN_NO); }

}  // namespace tundra
