/*
 * Passes each tap, whatever its spot number, to UseKey with key 2.
 */
#include "game/views/BG027.h"

#include "game/views/ViewRules.h"

namespace tundra {

void BG027::OnClick(int) {
    ViewRules::UseKey(*this, GameMainScene::ITEM_ID_KEY2, GlobalData::FLAG_ID_BG027_SET_ITEM, 26);
}

}  // namespace tundra
