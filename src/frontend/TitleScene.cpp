#include "frontend/TitleScene.h"

#include "platform/core/Schema.h"

namespace tundra {

void TitleScene::Describe(platform::Schema& s) { s.Handler("OnClickStart", &TitleScene::OnClickStart); }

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
        case TITLE_SCENE_GAME_FADE_PHASE:
            if (!IsBWOIEnd()) break;
            NextScene(GAME_MAIN_SCENE_ID);
            SetLoadingVisible(true);
            m_phase = TITLE_SCENE_LEAVE_PHASE;
            break;
        default:
            break;
    }
}

void TitleScene::OnClickStart() {
    if (m_phase != TITLE_SCENE_MAIN_PHASE) return;
    KetteiSePlay();
    BlackOut(kSceneFadeTime);
    m_phase = TITLE_SCENE_GAME_FADE_PHASE;
}

}  // namespace tundra
