#pragma once
#include <cstdint>

#include "scene/ParentScene.h"

namespace tundra {

// The title screen, for now: it shows the game's name and tagline in the language in
// force, starts the title music and fades in; a tap anywhere then enters the game where
// the save says (a fresh save is a new game). The menu comes with the title screen's
// own work.
class TitleScene : public ParentScene {
public:
    enum TITLE_SCENE_PHASE : int32_t {
        TITLE_SCENE_INIT_PHASE = 0,
        TITLE_SCENE_FADE_IN_PHASE = 1,
        TITLE_SCENE_MAIN_PHASE = 2,
        TITLE_SCENE_GAME_FADE_PHASE = 3,  // fading out to the game
        TITLE_SCENE_LEAVE_PHASE = 4,      // the game scene is asked for
    };

    void Describe(platform::Schema& s) override;
    void Start() override;
    void Update(float dt) override;
    int Phase() const { return m_phase; }

    // The full-screen tap area; taps before the fade-in has ended, or once leaving, do nothing.
    void OnClickStart();

private:
    int m_phase = TITLE_SCENE_INIT_PHASE;
};

}  // namespace tundra
