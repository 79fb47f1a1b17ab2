/*
 * Plays a story script as a frame-driven command machine. SetScript starts loading the commands
 * and the string table and leaves m_stop set; loading goes on while stopped, but commands do not
 * run. Each FrameStep returns early until strings, script, characters and backgrounds are there,
 * then runs commands until one holds or ends the frame, advances running moves, and handles a tap
 * or a choice. m_wait holds the command loop at a message, m_bwoiFlag holds it during a screen
 * fade, and m_selectWait tells an open choice from a plain tap. The condition data at the end
 * loads apart from all this, polled by its own queries.
 */
#include "script/KovScript.h"

#include <utility>
#include <variant>

#include "platform/assets/AssetLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/TextLabel.h"
#include "script/KovScriptChara.h"
#include "script/KovScriptCondition.h"
#include "script/KovScriptReader.h"
#include "script/KovScriptSelectButton.h"
#include "script/KovScriptStrings.h"
#include "script/ScriptFadeLayer.h"
#include "text/KovJsonString.h"
#include "text/KovLanguage.h"
#include "text/KovText.h"

namespace tundra {
namespace {

// Merges several lambdas into one callable, so that std::visit in Execute picks the overload for
// the command's type; a command type that no lambda accepts fails to compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Running changes start from whole numbers.
int32_t Whole(float v) { return int32_t(v); }

// A time of 0 or less takes one second, not none.
float Duration(int32_t timeMs) { return timeMs > 0 ? float(timeMs) / 1000.f : 1.f; }

// Straight-line mix that gives exactly `to` at t = 1. From 100 to 300 at t = 0.25 it is 75 + 75 =
// 150.
float Blend(float t, int32_t from, int32_t to) { return t * float(to) + (1 - t) * float(from); }

}  // namespace

KovScript::KovScript() = default;
KovScript::~KovScript() = default;

void KovScript::Describe(platform::Schema& s) {
    s.Ref("m_charaNode", m_charaNode);
    s.Ref("m_bgNode", m_bgNode);
    s.Ref("m_nameText", m_nameText);
    s.Ref("m_windowText", m_windowText);
    s.Ref("m_selectButton", m_selectButton);
    s.Ref("m_bwoiNode", m_bwoiNode);
    s.Ref("m_nextMark", m_nextMark);
    s.Ref("m_namePlate", m_namePlate);
    s.Ref("m_messageWindow", m_messageWindow);
    s.Handler("TouchFunc", &KovScript::TouchFunc);
}

void KovScript::Start() {
    if (m_selectButton) m_selectButton->SetScript(this);
}

void KovScript::OnDestroy() {
    m_scriptHandle.reset();
    m_scriptDataFile.clear();
    m_conditionHandle.reset();
    m_conditionDataFile.clear();
}

// Setting up

void KovScript::SetFunction(KovScriptFunc func, int32_t id, void* setData) {
    m_function.SetFunction(std::move(func), id, setData);
}

// Queues the entry with obj still null; TakeArrivals fills it in later, and until then
// EverythingArrived holds the script back. m_charaLoad asks for one pass of RedoDrawingOrder once
// all instances are there.
void KovScript::SetCharaData(int32_t id, const std::string& fileName) {
    m_charaLoad = true;
    ScriptCharaData entry;
    entry.id = id;
    entry.resLoadFlag = true;
    entry.parent = m_charaNode;
    entry.handle = platform::AssetLoader::Instance().InstantiateAsync(fileName, m_charaNode);
    m_charaData.push_back(std::move(entry));
}

// Takes an object that exists already, so the entry counts as arrived at once. It has no handle,
// and ClearCharaNode therefore forgets it without destroying it.
void KovScript::SetCharaData(int32_t id, platform::SceneObject* obj) {
    if (!obj) return;
    if (m_charaNode && obj->Parent() != m_charaNode) obj->SetParent(m_charaNode);
    ScriptCharaData entry;
    entry.id = id;
    entry.obj = obj;
    entry.chara = obj->GetComponent<KovScriptChara>();
    entry.parent = m_charaNode;
    if (entry.chara) entry.chara->SetVisible(false);
    m_charaData.push_back(std::move(entry));
}

void KovScript::SetBgNode(int32_t id, const std::string& fileName) {
    // An id already in the list keeps its entry, so a repeated load starts no second instance.
    if (FindScriptBg(m_bgData, id)) return;
    ScriptBgData entry;
    entry.id = id;
    entry.resLoadFlag = true;
    entry.parent = m_bgNode;
    entry.handle = platform::AssetLoader::Instance().InstantiateAsync(fileName, m_bgNode);
    m_bgData.push_back(std::move(entry));
}

void KovScript::SetBgNode(int32_t id, platform::SceneObject* obj) {
    if (!obj) return;
    if (m_bgNode && obj->Parent() != m_bgNode) obj->SetParent(m_bgNode);
    obj->SetActive(false);
    ScriptBgData entry;
    entry.id = id;
    entry.obj = obj;
    entry.parent = m_bgNode;
    m_bgData.push_back(std::move(entry));
}

// Moves the entry to the end of the list, whose order RedoDrawingOrder uses as the sibling order:
// asking for 5 in 5, 7, 9 leaves 7, 9, 5. False tells ReadScript that the character still has to
// be loaded.
bool KovScript::CharaDataRepos(int32_t id) {
    for (size_t i = 0; i < m_charaData.size(); ++i) {
        if (m_charaData[i].id != id) continue;
        ScriptCharaData entry = std::move(m_charaData[i]);
        m_charaData.erase(m_charaData.begin() + std::ptrdiff_t(i));
        m_charaData.push_back(std::move(entry));
        return true;
    }
    return false;
}

// Null has two meanings here: no entry with this id, or an entry that has no KovScriptChara to
// offer.
KovScriptChara* KovScript::GetCharaData(int32_t id) {
    for (ScriptCharaData& entry : m_charaData)
        if (entry.id == id) return entry.chara;
    return nullptr;
}

void KovScript::ChangeCharaOrder(int32_t id, int pos) {
    if (KovScriptChara* chara = CommandChara(id, ADV_DATA_KIND_FUNCTION)) chara->MovePos(pos);
}

void KovScript::ClearCharaNode() {
    auto& loader = platform::AssetLoader::Instance();
    for (ScriptCharaData& entry : m_charaData) {
        if (!entry.resLoadFlag || !entry.handle) continue;
        // A release that succeeds is taken to have dealt with the instance; only after a failed
        // one is the object destroyed here.
        if (loader.Release(entry.handle)) continue;
        // Only an object the handle still vouches for may be destroyed: one that is gone
        // already must not be touched through the stale pointer.
        if (platform::SceneObject* o = entry.handle->Result()) o->Destroy();
    }
    m_charaData.clear();
    // Running changes name their character by id, so any left over would act on a later character
    // loaded under the same id.
    m_charaPos.clear();
    m_charaRot.clear();
    m_charaScale.clear();
}

void KovScript::ClearBgNode() {
    auto& loader = platform::AssetLoader::Instance();
    for (ScriptBgData& entry : m_bgData) {
        if (!entry.resLoadFlag || !entry.handle) continue;
        if (loader.Release(entry.handle)) continue;
        if (platform::SceneObject* o = entry.handle->Result()) o->Destroy();
    }
    m_bgData.clear();
}

// Running

void KovScript::SetScript(const std::string& scriptFileName, const std::string& textFileName,
                          KovScriptFlags flag) {
    m_scriptFileName = scriptFileName;
    m_scriptDataFile.clear();
    m_scriptArrived = false;
    m_scriptInit = false;
    // Keeps the command loop still while FrameStep goes on loading and parsing.
    m_stop = true;
    // A non-null m_stringDataFile also serves as the sign that the strings are still to be read;
    // ReadStrings resets it when done.
    m_stringDataFile = std::make_unique<KovJsonString>(textFileName);
    m_scriptHandle = platform::AssetLoader::Instance().LoadBytesAsync(scriptFileName);
    m_flag = flag;
    SetName("");
    SetMessage("");
}

bool KovScript::IsScriptLoad() const {
    // Once FrameStep has taken the bytes the handle is gone, so m_scriptArrived answers in its
    // place; before that the handle itself is asked.
    const bool arrived = m_scriptArrived || (m_scriptHandle && m_scriptHandle->IsDone() &&
                                              m_scriptHandle->Succeeded());
    return arrived && !m_stringDataFile && EverythingArrived();
}

// Only notes the tap; the next frame step acts on it. Taps are dropped when no message is waiting
// or a choice is open, so a choice cannot be tapped away.
void KovScript::TouchFunc() {
    if (m_scriptInit && m_wait && m_selectWait <= 0) m_textSkip = true;
}

// Reports the key as taken even when TouchFunc ignores it, for example while a choice is open.
bool KovScript::OnAdvance() {
    if (!m_scriptInit || !Object() || !platform::IsReachable(*Object())) return false;
    TouchFunc();
    return true;
}

// Only records the number. TakeChoice reads it in a frame step, and ExecuteText sets it back to -1
// for each new choice.
void KovScript::OnSelectButtonClick(int no) {
    SendSe(BUTTON_SELECT_SE, no);
    m_selectButtonNo = no;
}

// Points m_scriptNo at the first label with this id; an unknown id leaves it alone, so the script
// simply goes on. When a command jumps, ScriptMove still adds one afterwards: a label at index 12
// continues at 13. After a choice the label itself runs next, which does nothing.
void KovScript::SetJumpNo(int32_t id) {
    for (size_t i = 0; i < m_scriptData.size(); ++i) {
        const auto* label = std::get_if<KovScriptJump>(&m_scriptData[i]);
        if (label && label->id == id) {
            m_scriptNo = int(i);
            return;
        }
    }
}

const std::string& KovScript::GetNameString(int32_t id) const {
    return KovScriptStrings::Find(m_nameString, id);
}

const std::string& KovScript::GetTextString(int32_t id) const {
    return KovScriptStrings::Find(m_textString, id);
}

// Frame step

void KovScript::Update(float dt) {
    // FrameStep returns early in many places, so the mark is refreshed out here, where it follows
    // the state of every frame.
    FrameStep(dt);
    ShowNextMark();
}

// The mark shows only when a tap would move the story on: running, waiting at a message, no choice
// open, no tap pending and the text fully written out.
void KovScript::ShowNextMark() {
    if (!m_nextMark) return;
    const bool shown = !m_stop && m_wait && m_selectWait < 1 && !m_textSkip &&
                       (!m_windowText || m_windowText->IsEnd());
    if (m_nextMark->IsActiveSelf() != shown) m_nextMark->SetActive(shown);
}

void KovScript::FrameStep(float dt) {
    // Instances are hidden in the frame they arrive, before anything draws them.
    TakeArrivals();

    // String table
    if (m_stringDataFile) {
        if (!m_stringDataFile->IsInit()) return;
        ReadStrings();
    }

    // Script file
    if (!m_scriptArrived) {
        if (!m_scriptHandle || !m_scriptHandle->IsDone()) return;
        // The failed handle is kept, so later frames stop here as well and IsScriptLoad stays
        // false until another SetScript.
        if (!m_scriptHandle->Succeeded()) {
            platform::Log::Once("SCRIPT", "script \"" + m_scriptFileName + "\" did not load: " +
                                              m_scriptHandle->Error());
            return;
        }
        const auto bytes = m_scriptHandle->Bytes();
        m_scriptDataFile.assign(bytes.begin(), bytes.end());
        m_scriptHandle.reset();
        m_scriptArrived = true;
    }
    if (!m_scriptInit) {
        // Parsing may queue new characters and backgrounds, which is why the check for arrivals
        // comes after it.
        ReadScript();
        m_scriptInit = true;
        m_scriptNo = 0;
    }

    // Loads
    if (!EverythingArrived()) return;
    if (m_charaLoad) RedoDrawingOrder();
    if (m_stop) return;

    // Commands, then what they set running
    if (!m_wait && !m_bwoiFlag) ScriptMove();
    // A tap finishes character fades here and the running moves in AdvanceChanges, before TakeTap
    // clears the flag.
    if (m_textSkip)
        for (ScriptCharaData& entry : m_charaData)
            if (entry.chara) entry.chara->TextSkip();
    // Comes after the commands, so a move started in this frame already takes its first step.
    AdvanceChanges(dt);
    // Without a fade node the flag drops in the same frame step that set it, so the fade command
    // costs one frame and cannot block the script.
    if (m_bwoiFlag && (!m_bwoiNode || m_bwoiNode->IsEnd())) m_bwoiFlag = false;

    // Taps and choices
    if (m_selectWait < 1) {
        if (m_textSkip) TakeTap();
        return;
    }
    TakeChoice();
}

// Completes the entries whose load has ended. One that ended without an object keeps obj null, and
// EverythingArrived then holds the script.
void KovScript::TakeArrivals() {
    for (ScriptCharaData& entry : m_charaData) {
        if (entry.obj || !entry.handle || !entry.handle->IsDone()) continue;
        platform::SceneObject* o = entry.handle->Result();
        if (!o) {
            platform::Log::Once("SCRIPT", "character " + std::to_string(entry.id) + " (\"" +
                                              entry.handle->Address() + "\") did not load; the script waits");
            continue;
        }
        // An object without the component still counts as arrived; commands for that character
        // then find null and are skipped.
        entry.chara = o->GetComponent<KovScriptChara>();
        if (entry.chara) entry.chara->SetVisible(false);
        else platform::Log::Once("SCRIPT", "\"" + entry.handle->Address() + "\" has no KovScriptChara");
        entry.obj = o;
    }
    for (ScriptBgData& entry : m_bgData) {
        if (entry.obj || !entry.handle || !entry.handle->IsDone()) continue;
        platform::SceneObject* o = entry.handle->Result();
        if (!o) {
            platform::Log::Once("SCRIPT", "background " + std::to_string(entry.id) + " (\"" +
                                              entry.handle->Address() + "\") did not load; the script waits");
            continue;
        }
        o->SetActive(false);
        entry.obj = o;
    }
}

// Builds the name and text tables for the current language. Without an id array both end up empty,
// but the file object is reset all the same, so the script still goes on.
void KovScript::ReadStrings() {
    const auto ids = m_stringDataFile->GetIdArray();
    if (ids) {
        const auto texts = m_stringDataFile->GetLanguageColumn(KovLanguage::GetLanguageName());
        KovScriptStringTables tables = KovScriptStrings::Build(*ids, texts, m_stringDataFile->FileName());
        m_nameString = std::move(tables.names);
        m_textString = std::move(tables.texts);
    } else {
        m_nameString.clear();
        m_textString.clear();
    }
    m_stringDataFile.reset();
}

void KovScript::ReadScript() {
    KovScriptReadResult read = KovScriptReader::Read(m_scriptDataFile, m_scriptFileName);
    m_scriptData = std::move(read.commands);
    m_charaPos.clear();
    m_charaRot.clear();
    m_charaScale.clear();
    m_bwoiFlag = false;
    // Load id 12 becomes "bg12" or "chara12". Characters kept from before are moved to the end and
    // new ones are appended, so the list ends in the order of the script's load commands.
    for (const KovScriptLoad& load : read.loads) {
        const std::string id = std::to_string(load.id);
        if (load.kind == ADV_DATA_KIND_LOAD_BG) SetBgNode(load.id, "bg" + id);
        else if (!CharaDataRepos(load.id)) SetCharaData(load.id, "chara" + id);
    }
}

// Empty lists count as arrived, so a script that loads nothing need not wait.
bool KovScript::EverythingArrived() const {
    for (const ScriptCharaData& entry : m_charaData)
        if (!entry.obj) return false;
    for (const ScriptBgData& entry : m_bgData)
        if (!entry.obj) return false;
    return true;
}

// Makes each character's index in m_charaData its sibling index. Run only after EverythingArrived,
// since it uses entry.obj without a null check.
void KovScript::RedoDrawingOrder() {
    for (size_t k = 0; k < m_charaData.size(); ++k) {
        ScriptCharaData& entry = m_charaData[k];
        if (!m_charaNode || m_charaNode->Child(k) == entry.obj) continue;
        if (entry.chara) entry.chara->MovePos(int(k));
        else if (entry.obj->Parent() == m_charaNode) entry.obj->SetSiblingIndex(int(k));
    }
    m_charaLoad = false;
}

void KovScript::AdvanceChanges(float dt) {
    auto advance = [&](auto& list, auto apply) {
        for (size_t i = 0; i < list.size();) {
            auto& change = list[i];
            change.deltaTime += dt;
            const float d = Duration(change.time);
            // Clamping makes the last step land exactly on the target, and the same comparison
            // then removes the change. With time 500 and steps of 0.2 s, t runs 0.4, 0.8, 1. A
            // pending tap jumps straight to the end.
            if (change.deltaTime >= d || m_textSkip) change.deltaTime = d;
            // A change whose character is gone still counts down and is removed, so it cannot
            // linger in the list.
            if (KovScriptChara* chara = GetCharaData(change.id)) apply(*chara, change, change.deltaTime / d);
            // Erasing moves the next change into slot i, so the index advances only when nothing
            // was erased.
            if (change.deltaTime >= d) list.erase(list.begin() + std::ptrdiff_t(i));
            else ++i;
        }
    };
    advance(m_charaPos, [](KovScriptChara& c, const KovScriptMoveCharaPos& m, float t) {
        c.SetX(Blend(t, m.sx, m.ex));
        c.SetY(Blend(t, m.sy, m.ey));
    });
    advance(m_charaRot, [](KovScriptChara& c, const KovScriptMoveCharaRot& m, float t) {
        c.SetRot(Blend(t, m.sr, m.er));
    });
    advance(m_charaScale, [](KovScriptChara& c, const KovScriptMoveCharaScale& m, float t) {
        c.SetScale(Blend(t, m.sx, m.ex), Blend(t, m.sy, m.ey));
    });
}

void KovScript::TakeTap() {
    // The label's answer decides: true lets the command loop go on, false keeps the message
    // waiting for another tap. Without a label every tap goes on.
    const bool everythingShown = m_windowText ? m_windowText->OnClick() : true;
    if (everythingShown) {
        SendSe(TEXT_SKIP_SE, 0);
        m_wait = false;
    } else {
        SendSe(TEXT_SKIP_SE, 1);
    }
    m_textSkip = false;
}

void KovScript::TakeChoice() {
    // Still -1, so no button has been pressed since ExecuteText opened the choice.
    if (m_selectButtonNo < 0) return;
    m_selectWait = 0;
    // A button the command offered no choice for goes on after the message.
    if (size_t(m_selectButtonNo) < m_q.size()) SetJumpNo(m_q[size_t(m_selectButtonNo)].jump);
    m_wait = false;
    // Carries into the next frame step, where it ends running moves unless a message started there
    // clears it first.
    m_textSkip = true;
}

void KovScript::SendSe(int32_t kind, int32_t detail) {
    if (!m_seFunc) return;
    const int32_t request[2] = {kind, detail};
    m_seFunc(KovScriptSetData{request}, nullptr);
}

// Command loop

void KovScript::ScriptMove() {
    // Reached on a frame step after the last command, once no message or fade holds the loop.
    // Stopping comes with hiding the window and clearing the characters and backgrounds.
    if (size_t(m_scriptNo) >= m_scriptData.size()) {
        m_stop = true;
        ShowMessageWindow(false);
        ClearCharaNode();
        ClearBgNode();
        return;
    }
    // Next runs on within this frame, EndFrame moves on but waits for a later frame, and Stay
    // returns before the increment, so the same command runs again in the next frame step.
    while (size_t(m_scriptNo) < m_scriptData.size()) {
        const Step step = Execute(m_scriptData[size_t(m_scriptNo)]);
        if (step == Step::Stay) return;
        ++m_scriptNo;
        if (step == Step::EndFrame) return;
    }
}

KovScriptChara* KovScript::CommandChara(int32_t id, ADV_DATA_KIND kind) {
    ScriptCharaData* entry = FindScriptChara(m_charaData, id, kind);
    return entry ? entry->chara : nullptr;
}

KovScript::Step KovScript::Execute(const ADV_DATA_CLASS& command) {
    return std::visit(
        Overloaded{
            [&](const KovScriptBg& c) {
                // Shows the matching background and hides the rest; an id not in the list hides
                // them all.
                for (ScriptBgData& entry : m_bgData)
                    if (entry.obj) entry.obj->SetActive(entry.id == c.id);
                return Step::Next;
            },
            [&](const KovScriptAdvChara& c) {
                if (KovScriptChara* chara = CommandChara(c.id, c.kind)) {
                    // Position and face are set before the character is shown, so it does not
                    // appear in its old place.
                    chara->SetX(float(c.x));
                    chara->SetY(float(c.y));
                    chara->SetFace(c.face);
                    chara->SetVisible(true);
                }
                return Step::Next;
            },
            [&](const KovScriptText& c) { return ExecuteText(c); },
            [&](const KovScriptJump&) { return Step::Next; },
            [&](const KovScriptMove& c) {
                SetJumpNo(c.id);
                return Step::Next;
            },
            [&](const KovScriptBwoi& c) {
                // Milliseconds to seconds, 1500 giving 1.5. Unlike Duration, a time of 0 stays 0
                // here.
                const float d = float(c.time) / 1000.f;
                if (m_bwoiNode) {
                    switch (c.flag) {
                        case ADV_BLACK_OUT: m_bwoiNode->BlackOut(d); break;
                        case ADV_WHITE_OUT: m_bwoiNode->WhiteOut(d); break;
                        case ADV_BLACK_IN:
                        case ADV_WHITE_IN: m_bwoiNode->In(d); break;
                        default: break;
                    }
                }
                m_bwoiFlag = true;
                return Step::EndFrame;
            },
            [&](const KovScriptCharaMove& c) {
                // The start is taken when the command runs, with the fraction dropped: a character
                // at 12.7 moves from 12.
                if (KovScriptChara* chara = CommandChara(c.id, c.kind))
                    m_charaPos.push_back(
                        {c.id, c.time, Whole(chara->GetX()), Whole(chara->GetY()), c.x, c.y, 0});
                return Step::Next;
            },
            [&](const KovScriptCharaOff& c) {
                if (KovScriptChara* chara = CommandChara(c.id, c.kind)) chara->SetVisible(false);
                return Step::Next;
            },
            [&](const KovScriptCharaSetFace& c) {
                if (KovScriptChara* chara = CommandChara(c.id, c.kind)) chara->SetFace(c.face);
                return Step::Next;
            },
            [&](const KovScriptSetFlag& c) {
                if (!m_flag.HasArray()) platform::Log::Warn("SCRIPT", kFlagUsedLog);
                else m_flag.Set(c.id, c.flag != 0);
                return Step::Next;
            },
            [&](const KovScriptCheckFlag& c) {
                if (!m_flag.HasArray()) platform::Log::Warn("SCRIPT", kFlagUsedLog);
                else if (m_flag.Get(c.id)) SetJumpNo(c.jump);
                return Step::Next;
            },
            [&](const KovScriptFunction& c) {
                const KovScriptFuncData* registration = m_function.Find(c.funcNo);
                if (!registration || !registration->func) return Step::Next;
                // A copy: the function may register others, which can move the list.
                const KovScriptFunc func = registration->func;
                // A result of 0 or more is a label id to jump to. The stop value keeps the script
                // here and calls the function again next frame step; any other negative result
                // goes on.
                const int32_t result = func(KovScriptSetData{c.argArray}, registration->setData);
                if (result >= 0) SetJumpNo(result);
                else if (result == ADV_FUNCTION_RETURN_STOP) return Step::Stay;
                return Step::Next;
            },
            [&](const KovScriptCharaMoveWait&) {
                // Changes advance after the command loop, so the script goes on in the frame step
                // after the last one ends.
                return RunningChanges() > 0 ? Step::Stay : Step::Next;
            },
            [&](const KovScriptCharaRot& c) {
                if (KovScriptChara* chara = CommandChara(c.id, c.kind))
                    m_charaRot.push_back({c.id, c.time, Whole(chara->GetRot()), c.r, 0});
                return Step::Next;
            },
            [&](const KovScriptCharaScale& c) {
                if (KovScriptChara* chara = CommandChara(c.id, c.kind))
                    m_charaScale.push_back({c.id, c.time, Whole(chara->GetScaleX()),
                                            Whole(chara->GetScaleY()), c.x, c.y, 0});
                return Step::Next;
            },
        },
        command);
}

KovScript::Step KovScript::ExecuteText(const KovScriptText& c) {
    SetName(c.name >= 1 ? GetNameString(c.name) : std::string());
    SetMessage(c.text >= 1 ? GetTextString(c.text) : std::string());
    // Kept after this command is done, because TakeChoice looks up the jump by button number: with
    // jumps 10 and 20, button 1 goes to label 20.
    m_q = c.q;
    if (!m_q.empty()) {
        // Stays 1 until TakeChoice, and until then FrameStep handles the choice instead of taps.
        m_selectWait = 1;
        m_selectButtonNo = -1;
        std::vector<std::string> captions;
        captions.reserve(m_q.size());
        for (const KovScriptTextQ& q : m_q) captions.push_back(GetTextString(q.text));
        if (m_selectButton) m_selectButton->StartButton(captions);
        // Choices come with the whole message at once.
        if (m_windowText) m_windowText->OnClick();
    }
    // With no message there is nothing to wait for, so the next command runs in the same frame.
    if (c.text < 1) return Step::Next;
    // Drops a tap left from before, which would otherwise act on the new message in the frame it
    // appears.
    m_textSkip = false;
    m_wait = true;
    return Step::EndFrame;
}

void KovScript::SetName(const std::string& text) {
    if (m_nameText) m_nameText->SetText(text);
    if (m_namePlate) m_namePlate->SetActive(!text.empty());
}

void KovScript::SetMessage(const std::string& text) {
    if (m_windowText) m_windowText->SetText(text);
    // Stories clear the window with an empty message before they fade back to the rooms;
    // an empty frame left over them would read as a message still to come.
    ShowMessageWindow(!text.empty());
}

void KovScript::ShowMessageWindow(bool shown) {
    if (m_messageWindow && m_messageWindow->IsActiveSelf() != shown) m_messageWindow->SetActive(shown);
}

// Condition facility

void KovScript::SetCondition(const std::string& fileName, KovScriptFunc func, void* funcData) {
    m_conditionFileName = fileName;
    // The old data goes at once, so queries made during the load do not answer from the previous
    // file.
    m_conditionDataFile.clear();
    m_conditionLoaded = false;
    m_conditionHandle = platform::AssetLoader::Instance().LoadBytesAsync(fileName);
    m_conditionFunction = std::move(func);
    m_conditionFunctionData = funcData;
}

// Called by each condition query, since the frame step does not watch this load. The handle is
// dropped on failure too, so the data then stays unloaded until SetCondition is called again.
void KovScript::PollCondition() {
    if (m_conditionLoaded || !m_conditionHandle || !m_conditionHandle->IsDone()) return;
    if (m_conditionHandle->Succeeded()) {
        const auto bytes = m_conditionHandle->Bytes();
        m_conditionDataFile.assign(bytes.begin(), bytes.end());
        m_conditionLoaded = true;
    }
    m_conditionHandle.reset();
}

bool KovScript::ConditionIsLoad() {
    PollCondition();
    return m_conditionLoaded;
}

// The span views m_conditionDataFile directly; SetCondition and OnDestroy clear that buffer, so
// callers must not keep the span across them.
std::span<const uint8_t> KovScript::GetConditionData() {
    PollCondition();
    return m_conditionDataFile;
}

// Until the load has succeeded this evaluates empty data; ConditionIsLoad tells the two cases
// apart.
int32_t KovScript::CheckCondition() {
    PollCondition();
    return KovScriptCondition::Evaluate(m_conditionDataFile, m_conditionFunction,
                                        m_conditionFunctionData, m_conditionFileName);
}

}  // namespace tundra
