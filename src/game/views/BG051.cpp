/*
 * Shows m_clear in the second playthrough and hides it otherwise, leaving taps to QuizBG.
 */
#include "game/views/BG051.h"

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

void BG051::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Ref("m_clear", m_clear);
}

void BG051::StartDraw() {
    ViewRules::Show(m_clear, ViewRules::IsPost());
    QuizBG::StartDraw();
}

}  // namespace tundra
