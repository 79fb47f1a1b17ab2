#include "frontend/StoryViewer.h"

#include <string>

#include "foundation/GlobalData.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/TextLabel.h"
#include "script/CeapChara.h"
#include "script/KovScript.h"
#include "script/KovScriptChara.h"
#include "script/KovScriptRecords.h"

namespace tundra {

void StoryViewer::Describe(platform::Schema& s) {
    s.Ref("m_script", m_script);
    s.RefList("m_chara", m_chara);
    s.RefList("m_scriptBg", m_scriptBg);
    s.Ref("m_end", m_end);
    s.Ref("m_endText", m_endText);
    s.Int("m_storyNo", m_storyNo);
}

void StoryViewer::Start() {
    ParentScene::Start();
    if (!GlobalData::IsLoad()) GlobalData::Init();  // the boot scene that would have done it is skipped
    if (m_end) m_end->SetActive(false);
    if (!m_script) {
        platform::Log::Error("STORY", "the story viewer has no script engine");
        return;
    }
    // As the game scene does before each story: characters from the last entry down,
    // backgrounds as nodes 100 and up, a fresh review prompt, no skipping.
    for (size_t i = m_chara.size(); i-- > 0;)
        if (m_chara[i]) m_script->SetCharaData(int32_t(i + 1), m_chara[i]->Object());
    for (size_t i = 0; i < m_scriptBg.size(); ++i)
        if (m_scriptBg[i]) m_script->SetBgNode(int32_t(100 + i), m_scriptBg[i]);
    ScriptInit(m_script);
    m_script->SetFunction(
        [this, alive = Object()->Lifetime()](const KovScriptSetData& d, void* s) {
            return alive.expired() ? int32_t(ADV_FUNCTION_RETURN_CONTINUE) : ScriptSetCharaAlpha(d, s);
        },
        SCRIPT_FUNC_SET_CHARA_ALPHA, m_script);
    m_scriptSkip = false;
    m_reviewCheck = -2;
    SetStoryStart(true);
    StartLoadData();
    const std::string no = std::to_string(m_storyNo);
    m_script->SetScript("adv" + no, "text" + no);
}

int32_t StoryViewer::ScriptSetCharaAlpha(const KovScriptSetData& d, void*) {
    const int32_t no = d.Arg(0);
    if (d.ints.size() < 3 || no < 1 || size_t(no) > m_chara.size()) return ADV_FUNCTION_RETURN_CONTINUE;
    if (auto* chara = dynamic_cast<CeapChara*>(m_chara[size_t(no - 1)]))
        chara->SetAlpha(float(d.Arg(1)) / 255.f, float(d.Arg(2)) / 1000.f);
    return ADV_FUNCTION_RETURN_CONTINUE;
}

// The story layer opens its stage (and its tap area) while "Start" is on, as in the game.
void StoryViewer::SetStoryStart(bool on) {
    if (auto* anim = m_script->Object()->GetComponent<platform::AnimationStateMachine>()) anim->SetBool("Start", on);
}

void StoryViewer::Update(float dt) {
    ParentScene::Update(dt);
    if (!m_endTextSet && m_endText && GlobalData::IsLoad()) {
        m_endText->SetText(GlobalData::GetStringData(kEndTextId));
        m_endTextSet = true;
    }
    if (!m_script) return;
    switch (m_phase) {
        case STORY_VIEWER_LOAD_PHASE: WaitForLoads(); break;
        case STORY_VIEWER_PLAY_PHASE: WaitForEnd(); break;
        default: break;
    }
}

// The story starts once the save record is in, so its first progress branch already
// sees the record's flags; a damaged save file leaves the new game's record.
void StoryViewer::WaitForLoads() {
    if (!m_saveRead) {
        if (CheckLoadData() == 0) return;
        m_saveRead = true;
        SetFps(GlobalData::GetFps());  // the player's frame rate, as the game scenes run at
    }
    if (!m_script->IsScriptLoad()) return;
    SetLoadingVisible(false);
    m_script->StartScript();
    m_phase = STORY_VIEWER_PLAY_PHASE;
}

// Stories end on a covered screen, as the game fades its rooms in afterwards; the viewer
// fades in on its end panel instead.
void StoryViewer::WaitForEnd() {
    if (!m_script->IsStop()) return;
    SetStoryStart(false);
    if (m_end) m_end->SetActive(true);
    BWIn(kSceneFadeTime);
    m_phase = STORY_VIEWER_END_PHASE;
}

}  // namespace tundra
