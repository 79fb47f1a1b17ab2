#pragma once
#include <cstdint>

#include "scene/ParentScene.h"

namespace tundra {

// The title screen, for now: it shows the game's name and tagline in the language in
// force, starts the title music and fades in. The menu comes with the title screen's own
// work.
class TitleScene : public ParentScene {
public:
    enum TITLE_SCENE_PHASE : int32_t {
        TITLE_SCENE_INIT_PHASE = 0,
        TITLE_SCENE_FADE_IN_PHASE = 1,
        TITLE_SCENE_MAIN_PHASE = 2,
    };

    void Start() override;
    void Update(float dt) override;
    int Phase() const { return m_phase; }

private:
    int m_phase = TITLE_SCENE_INIT_PHASE;
};

}  // namespace tundra
