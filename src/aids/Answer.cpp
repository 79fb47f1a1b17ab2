/*
 * Switches the tabs of the answer screen and passes the choice on to an AnswerSub. DrawStart
 * stores the entry number in m_drawNo, and OnTagClikc combines that number with the tapped tab.
 * Highlights and mask are handled here and work without content. An entry chosen before
 * SetAnswerSub is only remembered; it reaches the content with the next DrawStart or tab tap.
 */
#include "aids/Answer.h"

#include <string>

#include "aids/AnswerSub.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/TextLabel.h"
#include "scene/ParentScene.h"

namespace tundra {
namespace {

constexpr const char* kCaptionPrefix = "ST_ANSWER_INDEX_00";
constexpr const char* kMaskCaption = "ST_ANSWER_MASK";

}  // namespace

void Answer::Describe(platform::Schema& s) {
    s.RefList("m_drawBG", m_drawBG);
    s.Ref("m_subParent", m_subParent);
    s.RefList("m_kindText", m_kindText);
    s.Ref("m_tuikaHintMask", m_tuikaHintMask);
    s.Ref("m_tuikaHintText", m_tuikaHintText);

    s.Handler("OnTagClikc", &Answer::OnTagClikc);
    s.Handler("OnTuikaHint", &Answer::OnTuikaHint);
}

void Answer::Start() {
    // Captions count from 1 while the list counts from 0: label 0 gets ST_ANSWER_INDEX_001 and
    // label 2 gets ST_ANSWER_INDEX_003.
    for (size_t i = 0; i < m_kindText.size(); ++i) ParentScene::SetText(m_kindText[i], kCaptionPrefix + std::to_string(i + 1));
    ParentScene::SetText(m_tuikaHintText, kMaskCaption);
}

void Answer::SetAnswerSub(platform::SceneObject* sub) {
    // Null keeps the content set before, whereas an object without an AnswerSub replaces it with
    // null.
    if (!sub) return;
    if (m_subParent) sub->SetParent(m_subParent);
    m_answerSub = sub->GetComponent<AnswerSub>();
    if (!m_answerSub) platform::Log::Warn("ANSWER", "content \"" + sub->Name() + "\" has no AnswerSub; no entry can be shown");
}

void Answer::DrawStart(int no) {
    ShowHighlight(0);
    m_drawNo = no;
    if (m_answerSub) m_answerSub->OnClickNo(no, 0);
    ShowMask(false);
}

void Answer::OnTagClikc(int no) {
    if (m_scene) m_scene->CursorSePlay();
    ShowHighlight(no);
    if (m_answerSub) m_answerSub->OnClickNo(m_drawNo, no);
    ShowMask(no == kMaskTab);
}

void Answer::OnTuikaHint() {
    if (m_scene) m_scene->KetteiSePlay();
    ShowMask(false);
}

void Answer::ShowHighlight(int no) {
    // A number outside the list switches every highlight off.
    for (size_t i = 0; i < m_drawBG.size(); ++i)
        if (m_drawBG[i]) m_drawBG[i]->SetActive(int(i) == no);
}

void Answer::ShowMask(bool show) {
    if (m_tuikaHintMask) m_tuikaHintMask->SetActive(show);
}

}  // namespace tundra
