#pragma once
#include <cstdint>

namespace tundra {

// The scenes loaded over the main scene; ParentScene::GetSceneString names them.
enum SCENE_NO : int32_t {
    BOOT_SCENE_ID = 0,
    TITLE_SCENE_ID = 1,
    GAME_MAIN_SCENE_ID = 2,
    RANKING_SCENE_ID = 3,  // no scene asks for it
    CREDIT_SCENE_ID = 4,
    HELP_SCENE_ID = 5,     // no scene asks for it
};

}  // namespace tundra
