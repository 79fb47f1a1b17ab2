#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

class KovScript;
class KovScriptChara;
class KovScriptFade;
struct KovScriptSetData;

// Plays one story scene on the story layer, outside the game: for writing and checking
// stories (`tundra --story N`). It hands the engine the layer's own characters and
// backgrounds as the game scene does (character n + 1, background node 100 + n), offers
// the scene functions that need nothing of the game, and shows an end panel when the
// script has run to its end.
class StoryViewer : public platform::Component {
public:
    enum STORY_VIEWER_PHASE : int {
        STORY_VIEWER_LOAD_PHASE = 0,
        STORY_VIEWER_PLAY_PHASE = 1,
        STORY_VIEWER_END_PHASE = 2,
    };

    void Describe(platform::Schema& s) override;
    void Start() override;
    void Update(float dt) override;

    // Before the first frame; story scenes are numbered from 1.
    void SetStoryNo(int no) { m_storyNo = no; }
    int StoryNo() const { return m_storyNo; }
    int Phase() const { return m_phase; }
    // Answer of function 18 (the progress flag) in the viewer, which has no save record.
    void SetProgress(bool progress) { m_progress = progress; }

private:
    void RegisterFunctions();
    int32_t CharaAlpha(const KovScriptSetData& setData);

    KovScript* m_script = nullptr;
    std::vector<KovScriptChara*> m_chara;
    std::vector<platform::SceneObject*> m_scriptBg;
    KovScriptFade* m_fade = nullptr;
    platform::SceneObject* m_end = nullptr;
    platform::TextLabel* m_endText = nullptr;
    int m_storyNo = 1;
    bool m_progress = false;
    int m_phase = STORY_VIEWER_LOAD_PHASE;
    bool m_endTextSet = false;
};

}  // namespace tundra
