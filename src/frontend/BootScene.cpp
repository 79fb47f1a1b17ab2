#include "frontend/BootScene.h"

#include "foundation/GlobalData.h"
#include "foundation/KovFile.h"
#include "platform/gfx/TextureCache.h"

namespace tundra {

void BootScene::Start() {
    // Before any save of this run: what a kill midway through an earlier one left.
    KovFile::CleanDataFolder();
    ParentScene::Start();
    AdInit();
    GlobalData::Init();
    // The title's pictures decode while the boot waits for the texts and the save, so its
    // first frame draws at once. Not the game scene's: the whole house would not fit.
    if (g_sceneAfterBoot == SCENE_NO::TITLE_SCENE_ID)
        platform::TextureCache::PrefetchScene(GetSceneString(SCENE_NO::TITLE_SCENE_ID));
    m_phase = BOOT_SCENE_INIT_PHASE;
}

void BootScene::Update(float) {
    switch (m_phase) {
        case BOOT_SCENE_INIT_PHASE: WaitForTexts(); break;
        case BOOT_SCENE_LOAD_WAIT_PHASE: WaitForSave(); break;
        case kMessageShownPhase: WaitForMessageTouch(); break;
        case kFadeOutWaitPhase: ApplySettingsAndLeave(); break;
        default: break;  // done: the main object replaces the scene
    }
}

void BootScene::WaitForTexts() {
    if (!GlobalData::IsLoad()) return;
    SetText("InitText", "ST_TITLE003");
    StartLoadData();
    m_phase = BOOT_SCENE_LOAD_WAIT_PHASE;
}

void BootScene::WaitForSave() {
    switch (CheckLoadData()) {
        case 0: return;
        case 1:
            // The label showed the device language; from here on the player's choice holds.
            if (GlobalData::IsLangChange()) GlobalData::ChangeLanguage(GlobalData::GetLangChange());
            m_phase = kFadeOutWaitPhase;
            return;
        default:
            SetLoadingVisible(false);
            StartWindow(GlobalData::GetStringData("ST_BOOT001"), 0, {});
            BWIn(kSceneFadeTime);
            m_phase = kMessageShownPhase;
            return;
    }
}

void BootScene::WaitForMessageTouch() {
    if (GetWindowSelectButton() != 0) return;
    StartSaveData();  // the damaged file is kept as save.bin.damaged, then gives way to the defaults
    BlackOut(kSceneFadeTime);
    m_phase = kFadeOutWaitPhase;
}

void BootScene::ApplySettingsAndLeave() {
    if (!IsBWOIEnd()) return;
    SetBGMVolume(GlobalData::GetBGM() ? 1.f : 0.f);
    SetSEVolume(GlobalData::GetSE() ? 1.f : 0.f);
    SetFps(GlobalData::GetFps());
    NextScene(g_sceneAfterBoot);
    m_phase = kDonePhase;
}

}  // namespace tundra
