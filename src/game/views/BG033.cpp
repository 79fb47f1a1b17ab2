/*
 * Handles an ice door with two separate sets of rules. In the first playthrough the door's clear
 * flag decides whether a tap leads to the lock or takes the chicken. In the second, taps only swap
 * two door pictures, whose visibility is the sole record of which one is up.
 */
#include "game/views/BG033.h"

#include <array>

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

namespace {
using enum GlobalData::FLAG_ID;
using FLAG_ID = GlobalData::FLAG_ID;

constexpr int kLockView = 75;
constexpr std::array<FLAG_ID, 1> kLocks = {FLAG_ID_BG075_CLEAR};
}  // namespace

void BG033::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.RefList("m_q", m_q);
    s.Ref("m_door", m_door);
    s.Ref("m_chicken", m_chicken);
    s.Ref("m_clearDoor1", m_clearDoor1);
    s.Ref("m_clearDoor2", m_clearDoor2);
}

void BG033::StartDraw() {
    QuizBG::StartDraw();
    ViewRules::ShowIndicators(m_q, kLocks);
    // Checked before the lock flag, so a door already cleared is drawn without the sound or the
    // clip.
    if (GlobalData::IsFlag(FLAG_ID_BG033_CLEAR)) {
        SetDrawObject(m_door);
    } else if (GlobalData::IsFlag(FLAG_ID_BG075_CLEAR)) {
        ViewRules::PlaySe(*this, GLOBAL_SE_ICE_DOOR_NO);
        ViewRules::OpenOnEntry(*this, "Start", FLAG_ID_BG033_CLEAR);
    }
    // The door pictures of the second playthrough last only as long as the game scene.
    if (ViewRules::IsPost() && !ViewRules::IsShown(m_clearDoor1) && !ViewRules::IsShown(m_clearDoor2))
        ViewRules::Show(m_clearDoor1, true);
    ViewRules::Show(m_chicken, GlobalData::IsFlag(FLAG_ID_BG033_ITEM));
}

void BG033::OnClick(int no) {
    if (!ViewRules::IsPost()) {
        OnClickPre(no);
        return;
    }
    if (no == 0) ShowClearDoor(m_clearDoor1, m_clearDoor2);
    else if (no == 1) ShowClearDoor(m_clearDoor2, m_clearDoor1);
    else ViewRules::Kettei(*this);
}

// Spot 1 has a meaning only in the second playthrough, so here it is ignored without a Kettei.
void BG033::OnClickPre(int no) {
    if (no == 1) return;
    if (no != 0) {
        ViewRules::Kettei(*this);
        return;
    }
    if (!GlobalData::IsFlag(FLAG_ID_BG033_CLEAR)) {
        ViewRules::GoTo(*this, kLockView);
        return;
    }
    // With the item flag set the chicken is not given again.
    if (GlobalData::IsFlag(FLAG_ID_BG033_ITEM)) return;
    HikidashiData::GetItem(m_scene, FLAG_ID_BG033_ITEM, m_chicken, GameMainScene::ITEM_ID_CHICKEN,
                           GameMainScene::ITEM_ID_CHICKEN);
    // Comes after GetItem, which is also handed m_chicken, and agrees with StartDraw, which shows
    // it whenever the item flag is set.
    ViewRules::Show(m_chicken, true);
    ViewRules::Kettei(*this);
}

// A tap for the picture already up returns early, so it neither swaps nor plays the sound. If
// StartDraw has just shown m_clearDoor1, spot 0 does nothing, while spot 1 shows m_clearDoor2 and
// hides the first.
void BG033::ShowClearDoor(platform::SceneObject* shown, platform::SceneObject* hidden) {
    if (ViewRules::IsShown(shown)) return;
    ViewRules::Show(shown, true);
    ViewRules::Show(hidden, false);
    ViewRules::PlaySe(*this, GLOBAL_SE_ICE_DOOR_NO);
}

}  // namespace tundra
