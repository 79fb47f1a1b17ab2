/*
 * Passes every tap, whatever its spot, to UseKey.
 */
#include "game/views/BG013.h"

#include "game/views/ViewRules.h"

namespace tundra {

void BG013::OnClick(int) {
    ViewRules::UseKey(*this, GameMainScene::ITEM_ID_KEY1, GlobalData::FLAG_ID_BG013_SET_ITEM, 11);
}

}  // namespace tundra
