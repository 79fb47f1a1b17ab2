/*
 * Reveals pictures with a counter that StartDraw resets along with their visibility, so the two
 * start in step.
 */
#include "game/views/BG037.h"

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

void BG037::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.RefList("m_choko", m_choko);
}

void BG037::StartDraw() {
    QuizBG::StartDraw();
    HideAll();
}

void BG037::HideAll() {
    for (platform::SceneObject* picture : m_choko) ViewRules::Show(picture, false);
    m_count = 0;
}

void BG037::OnClick(int no) {
    if (no == 0) {
        // m_count is both the number shown and the index of the next picture. With three pictures,
        // taps one to three show indexes 0 to 2 and the fourth clears the row.
        if (m_count < int(m_choko.size())) ViewRules::Show(m_choko[size_t(m_count++)], true);
        else HideAll();
    }
    ViewRules::Kettei(*this);
}

}  // namespace tundra
