/*
 * Plays a single story without the game's main object. Start covers the screen, gives the script
 * engine its characters, backgrounds and host functions, and starts the script picked by
 * m_storyNo. While it runs, the functions' return values decide whether the script goes on, waits
 * or jumps. Update polls the engine until the story has stopped and then shows the end panel.
 */
#include "script/StoryViewer.h"

#include <string>

#include "foundation/GlobalData.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/TextLabel.h"
#include "script/CeapChara.h"
#include "script/KovScript.h"
#include "script/KovScriptChara.h"
#include "script/KovScriptFade.h"
#include "text/KovLanguage.h"

namespace tundra {
namespace {

constexpr int32_t kContinue = ADV_FUNCTION_RETURN_CONTINUE;
constexpr int32_t kStop = ADV_FUNCTION_RETURN_STOP;
constexpr const char* kEndTextId = "ST_STORYVIEW001";

// Undoes the conversion to void* made when the registrations below pass the engine as their last
// argument; a function that uses this must be registered with a KovScript pointer.
KovScript* Engine(void* scliptData) { return static_cast<KovScript*>(scliptData); }

}  // namespace

void StoryViewer::Describe(platform::Schema& s) {
    s.Ref("m_script", m_script);
    s.RefList("m_chara", m_chara);
    s.RefList("m_scriptBg", m_scriptBg);
    s.Ref("m_fade", m_fade);
    s.Ref("m_end", m_end);
    s.Ref("m_endText", m_endText);
    s.Int("m_storyNo", m_storyNo);
}

void StoryViewer::Start() {
    if (!GlobalData::IsLoad()) GlobalData::Init();  // the end panel's caption
    if (m_end) m_end->SetActive(false);
    if (!m_script) {
        platform::Log::Error("STORY", "the story viewer has no script engine");
        return;
    }
    // A story begins on a covered screen, as in the game, where the scene's fade is
    // still closed when the first story starts.
    if (m_fade) m_fade->Cover(0, 0, 0);
    // Ids count from 1, so m_chara[0] is character 1, and it is registered last because the loop
    // runs backwards. An empty slot still uses up its number.
    for (size_t i = m_chara.size(); i-- > 0;)
        if (m_chara[i]) m_script->SetCharaData(int32_t(i + 1), m_chara[i]->Object());
    // Background ids start at 100: m_scriptBg[2] is background 102.
    for (size_t i = 0; i < m_scriptBg.size(); ++i)
        if (m_scriptBg[i]) m_script->SetBgNode(int32_t(100 + i), m_scriptBg[i]);
    // Must come before StartScript, so that the functions are in place when the script runs.
    RegisterFunctions();
    const std::string no = std::to_string(m_storyNo);
    m_script->SetScript("adv" + no, "text" + no);
    m_script->StartScript();
}

void StoryViewer::RegisterFunctions() {
    KovScript* script = m_script;
    script->SetFunction(
        [](const KovScriptSetData& d, void* s) {
            Engine(s)->ChangeCharaOrder(d.Arg(0), -1);
            return kContinue;
        },
        1, script);
    script->SetFunction(
        [](const KovScriptSetData& d, void* s) {
            if (KovScriptChara* c = Engine(s)->GetCharaData(d.Arg(0))) c->SetAnim(d.Arg(1));
            return kContinue;
        },
        2, script);
    script->SetFunction(
        [](const KovScriptSetData& d, void* s) {
            // While CheckAnim holds, the answer is to stop and be asked again next frame. An
            // unknown character continues at once, otherwise the script would wait forever.
            KovScriptChara* c = Engine(s)->GetCharaData(d.Arg(0));
            return c && c->CheckAnim(d.Arg(1)) ? kStop : kContinue;
        },
        5, script);
    script->SetFunction([](const KovScriptSetData&, void*) { return kContinue; }, 6, script);
    // Music, sounds and the store review belong to the game's main object, which the
    // viewer runs without: the story goes on as if they had been played or answered.
    for (int32_t id : {14, 15, 16, 20})
        script->SetFunction(
            [id](const KovScriptSetData&, void*) {
                platform::Log::Once("STORY", "the viewer skips scene function " + std::to_string(id));
                return kContinue;
            },
            id, script);
    script->SetFunction(
        [](const KovScriptSetData& d, void*) {
            // Argument 0 is a label, jumped to only when the language is Japanese.
            return KovLanguage::GetLang() == KOV_LANGUAGE_JA ? d.Arg(0, kContinue) : kContinue;
        },
        17, script);
    // Jumps to the label in argument 0 only when m_progress is set. This function and the next
    // capture the viewer itself, so it must outlive their use by the engine.
    script->SetFunction(
        [this](const KovScriptSetData& d, void*) { return m_progress ? d.Arg(0, kContinue) : kContinue; },
        18, script);
    script->SetFunction([this](const KovScriptSetData& d, void*) { return CharaAlpha(d); }, 19, script);
}

// Arguments are character number, alpha out of 255 and a time divided by 1000: 128 and 500 become
// about 0.502 and 0.5.
int32_t StoryViewer::CharaAlpha(const KovScriptSetData& d) {
    const int32_t no = d.Arg(0);
    // Zero needs the first test: it would pass the size test, and no - 1 would then index far
    // outside the list.
    if (no < 1 || size_t(no) > m_chara.size()) return kContinue;
    // An empty slot or another class of character gives null here, and the command has no effect.
    if (auto* chara = dynamic_cast<CeapChara*>(m_chara[size_t(no - 1)]))
        chara->SetAlpha(float(d.Arg(1)) / 255.f, float(d.Arg(2)) / 1000.f);
    return kContinue;
}

void StoryViewer::Update(float) {
    // Tried on each update until the global data is loaded, then done once; it stands before the
    // engine check, so the caption appears even without an engine.
    if (!m_endTextSet && m_endText && GlobalData::IsLoad()) {
        m_endText->SetText(GlobalData::GetStringData(kEndTextId));
        m_endTextSet = true;
    }
    if (!m_script) return;
    // An update moves at most one phase on, so a stop is first looked for in the update after
    // loading was seen to finish.
    switch (m_phase) {
        case STORY_VIEWER_LOAD_PHASE:
            if (m_script->IsScriptLoad()) m_phase = STORY_VIEWER_PLAY_PHASE;
            break;
        case STORY_VIEWER_PLAY_PHASE:
            if (!m_script->IsStop()) break;
            if (m_end) m_end->SetActive(true);
            m_phase = STORY_VIEWER_END_PHASE;
            break;
        default:
            break;
    }
}

}  // namespace tundra
