/*
 * Shows one tab of one entry at a time, where entries are the children of this object and tabs are
 * the children of an entry. FillText sets the label texts and hides all entries; both Start and
 * OnClickNo call it, so whichever comes first does the work. m_textNo is the set number and also
 * marks that the fill is still due.
 */
#include "aids/AnswerSub.h"

#include <string>

#include "foundation/KovMain.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/TextLabel.h"
#include "scene/ParentScene.h"

namespace tundra {
namespace {

// "ST_ANSWER" + set + "_" + 001 ..: label k of the list gets number k + 1.
std::string LabelId(const char* prefix, int set, size_t k) {
    // Set 2 with the prefix ST_HINT and k = 0 gives ST_HINT2_001.
    return prefix + std::to_string(set) + "_" + KovMain::KovNumberString(int(k + 1), 3, 10);
}

}  // namespace

void AnswerSub::Describe(platform::Schema& s) {
    s.RefList("m_drawText", m_drawText);
    s.RefList("m_hintText", m_hintText);
    s.Int("m_textNo", m_textNo);
}

void AnswerSub::Start() { FillText(); }

int AnswerSub::EntryCount() const { return int(Object()->ChildCount()); }

void AnswerSub::FillText() {
    if (m_textNo == 0) return;
    for (const auto& entry : Object()->Children()) entry->SetActive(false);
    for (size_t k = 0; k < m_drawText.size(); ++k) ParentScene::SetText(m_drawText[k], LabelId("ST_ANSWER", m_textNo, k));
    for (size_t k = 0; k < m_hintText.size(); ++k) ParentScene::SetText(m_hintText[k], LabelId("ST_HINT", m_textNo, k));
    m_textNo = 0;
}

void AnswerSub::OnClickNo(int no, int kind) {
    if (no < 0 || no >= EntryCount()) return;
    // Must run before the entry is switched on, because the first fill hides all entries. As it
    // also sets m_textNo to 0, a later Start no longer hides the entry shown here.
    FillText();
    // The old entry is hidden before the new one is shown, so choosing the same entry again leaves
    // it visible.
    if (platform::SceneObject* shown = Object()->Child(size_t(m_drawNo))) shown->SetActive(false);
    m_drawNo = no;
    platform::SceneObject* entry = Object()->Child(size_t(no));
    entry->SetActive(true);
    for (int tab = 0; tab < kTabCount; ++tab)
        if (platform::SceneObject* child = entry->Child(size_t(tab))) child->SetActive(tab == kind);
}

}  // namespace tundra
