#pragma once
#include <cstdint>
#include <vector>

#include "scene/ParentScene.h"
#include "script/KovScriptFunctionIds.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

class KovScript;
class KovScriptChara;
struct KovScriptSetData;

// Plays one story scene on the story layer, outside the game: for writing and checking
// stories (`tundra --story N`). It runs over the main scene like any other scene, so the
// story has the game's music, sounds, screen fade and message window. It hands the engine
// the layer's own characters and backgrounds as the game scene does (character n + 1,
// background node 100 + n), offers the scene functions of every scene and the character
// fade of the game scene, and shows an end panel when the script has run to its end.
//
// The progress branch follows the save record in the data folder, read (never written)
// before the story starts; without a save file it is the record of a new game.
class StoryViewer : public ParentScene {
public:
    enum STORY_VIEWER_PHASE : int {
        STORY_VIEWER_LOAD_PHASE = 0,
        STORY_VIEWER_PLAY_PHASE = 1,
        STORY_VIEWER_END_PHASE = 2,
    };
    // Script function of the game scene that the viewer offers as well.
    static constexpr int32_t SCRIPT_FUNC_SET_CHARA_ALPHA = KovScriptFunctionIds::SCRIPT_FUNC_SET_CHARA_ALPHA;
    static constexpr const char* kEndTextId = "ST_STORYVIEW001";

    void Describe(platform::Schema& s) override;
    void Start() override;
    void Update(float dt) override;

    // Before the viewer's first frame; story scenes are numbered from 1.
    void SetStoryNo(int no) { m_storyNo = no; }
    int StoryNo() const { return m_storyNo; }
    int Phase() const { return m_phase; }
    KovScript* Script() const { return m_script; }

private:
    int32_t ScriptSetCharaAlpha(const KovScriptSetData& setData, void* scliptData);
    void SetStoryStart(bool on);
    void WaitForLoads();
    void WaitForEnd();

    KovScript* m_script = nullptr;
    std::vector<KovScriptChara*> m_chara;
    std::vector<platform::SceneObject*> m_scriptBg;
    platform::SceneObject* m_end = nullptr;
    platform::TextLabel* m_endText = nullptr;
    int m_storyNo = 1;
    int m_phase = STORY_VIEWER_LOAD_PHASE;
    bool m_saveRead = false;
    bool m_endTextSet = false;
};

}  // namespace tundra
