/*
 * Plays a global sound for each of the two numbers the clips report, provided a game scene is
 * attached.
 */
#include "game/views/BG084.h"

#include "platform/core/Schema.h"

namespace tundra {

void BG084::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Handler("OnAnim", &BG084::OnAnim);
}

void BG084::OnAnim(int n) {
    if (!m_scene) return;
    if (n == 0) m_scene->SEPlay(GLOBAL_SE_SHOOT_NO);
    else if (n == 1) m_scene->SEPlay(GLOBAL_SE_ENEMY_NO);
}

}  // namespace tundra
