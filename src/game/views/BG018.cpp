/*
 * Shows m_clear only while IsPost holds, and answers a tap on any spot with the same PostSurprise
 * call.
 */
#include "game/views/BG018.h"

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

void BG018::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Ref("m_clear", m_clear);
}

void BG018::StartDraw() {
    ViewRules::Show(m_clear, ViewRules::IsPost());
    QuizBG::StartDraw();
}

void BG018::OnClick(int) { ViewRules::PostSurprise(*this, GLOBAL_SE_QUESTION_NO); }

}  // namespace tundra
