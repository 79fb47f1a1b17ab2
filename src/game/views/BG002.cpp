/*
 * Binds four scene objects in Describe; StartDraw gives three to the shared entrance rule and
 * shows m_clear only while IsPost holds.
 */
#include "game/views/BG002.h"

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

void BG002::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Ref("m_kanban", m_kanban);
    s.Ref("m_poster", m_poster);
    s.Ref("m_case", m_case);
    s.Ref("m_clear", m_clear);
}

void BG002::StartDraw() {
    ViewRules::ShowEntrancePieces(m_kanban, m_poster, m_case);
    ViewRules::Show(m_clear, ViewRules::IsPost());
    QuizBG::StartDraw();
}

}  // namespace tundra
