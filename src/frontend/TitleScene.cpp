#include "frontend/TitleScene.h"

namespace tundra {

void TitleScene::Start() {
    ParentScene::Start();
    SetText("TitleText", "ST_TITLE001");
    m_phase = TITLE_SCENE_INIT_PHASE;
}

void TitleScene::Update(float) {
    switch (m_phase) {
        case TITLE_SCENE_INIT_PHASE:
            SetLoadingVisible(false);
            BGMFadePlay(BGM_TITLE);
            BWIn(kSceneFadeTime);
            m_phase = TITLE_SCENE_FADE_IN_PHASE;
            break;
        case TITLE_SCENE_FADE_IN_PHASE:
            if (IsBWOIEnd()) m_phase = TITLE_SCENE_MAIN_PHASE;
            break;
        default: break;
    }
}

}  // namespace tundra
