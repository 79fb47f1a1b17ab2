#pragma once
#include <cstdint>

#include "scene/ParentScene.h"

namespace tundra {

// The first scene: behind the covered screen it sets up the ads, waits for the texts,
// loads save.bin, applies the stored language, volumes and frame rate, tells the player
// about a damaged save (and writes a fresh one), then asks for the title scene.
class BootScene : public ParentScene {
public:
    enum BOOT_SCENE_PHASE : int32_t {
        BOOT_SCENE_INIT_PHASE = 0,
        BOOT_SCENE_LOAD_WAIT_PHASE = 1,
        BOOT_SCENE_END_CHECK_WAIT_PHASE = 50,  // named, never entered
    };
    // The in-between values the phase machine uses.
    static constexpr int kMessageShownPhase = 2;
    static constexpr int kFadeOutWaitPhase = 3;
    static constexpr int kDonePhase = 4;

    void Start() override;
    void Update(float dt) override;

    int Phase() const { return m_phase; }

    // The scene asked for at the end of boot: the title, or for test and development runs
    // the game scene straight away, which continues the save just read.
    static void SetSceneAfterBoot(SCENE_NO scene) { g_sceneAfterBoot = scene; }

private:
    void WaitForTexts();
    void WaitForSave();
    void WaitForMessageTouch();
    void ApplySettingsAndLeave();

    int m_phase = BOOT_SCENE_INIT_PHASE;
    static inline SCENE_NO g_sceneAfterBoot = SCENE_NO::TITLE_SCENE_ID;
};

}  // namespace tundra
