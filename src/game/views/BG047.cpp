/*
 * Shows an egg and starts its loop from a single flag, which StartDraw reads for the picture and
 * ActiveAfterDraw for the animation.
 */
#include "game/views/BG047.h"

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

void BG047::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Ref("m_egg", m_egg);
}

void BG047::StartDraw() {
    ViewRules::Show(m_egg, GlobalData::IsFlag(GlobalData::FLAG_ID_BG043_SET_ITEM));
    QuizBG::StartDraw();
}

void BG047::ActiveAfterDraw() {
    // Without this test the loop would be triggered while the egg is hidden.
    if (GlobalData::IsFlag(GlobalData::FLAG_ID_BG043_SET_ITEM)) StartAnimTrigger("StartLoop");
}

}  // namespace tundra
