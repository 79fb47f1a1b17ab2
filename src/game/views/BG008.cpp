/*
 * Passes every tap, whatever its spot, to UseKey.
 */
#include "game/views/BG008.h"

#include "game/views/ViewRules.h"

namespace tundra {

void BG008::OnClick(int) {
    ViewRules::UseKey(*this, GameMainScene::ITEM_ID_KEY3, GlobalData::FLAG_ID_BG008_SET_ITEM, 6);
}

}  // namespace tundra
