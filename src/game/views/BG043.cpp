/*
 * Takes a pod through stages kept in global flags: lock solved, pod cleared, chicken inside.
 * StartDraw starts the first clip once the lock is solved, and OnClick offers the chicken only
 * after the pod is cleared. The clips call back into OnAnimEvent, registered by name in Describe,
 * for their sounds and message.
 */
#include "game/views/BG043.h"

#include <array>

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

namespace {
using enum GlobalData::FLAG_ID;
using FLAG_ID = GlobalData::FLAG_ID;

constexpr int kLockView = 76;
constexpr int kPodMessage = 114;
constexpr float kPodMessageTime = 1;
constexpr int kWrongItemMessage = 108;
constexpr std::array<FLAG_ID, 1> kLocks = {FLAG_ID_BG076_CLEAR};
}  // namespace

void BG043::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.RefList("m_q", m_q);
    s.Ref("m_pod", m_pod);
    s.Ref("m_bg", m_bg);
    s.Handler("OnAnimEvent", &BG043::OnAnimEvent);
}

void BG043::StartDraw() {
    QuizBG::StartDraw();
    ViewRules::ShowIndicators(m_q, kLocks);
    // The clear flag outranks the lock flag, which keeps the filling clip from starting again on a
    // later entry.
    if (GlobalData::IsFlag(FLAG_ID_BG043_CLEAR)) SetDrawObject(m_pod);
    else if (GlobalData::IsFlag(FLAG_ID_BG076_CLEAR)) ViewRules::OpenOnEntry(*this, "Start1", FLAG_ID_BG043_CLEAR);
}

void BG043::OnAnimEvent(int n) {
    switch (n) {
        case 0: ViewRules::PlaySe(*this, GLOBAL_SE_WATER_NO); break;
        case 1:
            if (m_scene) m_scene->SetInfoText(kPodMessage, kPodMessageTime);
            break;
        case 2: ViewRules::PlaySe(*this, GLOBAL_SE_PI_NO); break;
        default: break;
    }
}

void BG043::OnClick(int no) {
    if (no != 0) {
        ViewRules::Kettei(*this);
        return;
    }
    // Goes by the pod's own flag, not the lock's, so the item use below is not reached while the
    // pod is uncleared.
    if (!GlobalData::IsFlag(FLAG_ID_BG043_CLEAR)) {
        ViewRules::GoTo(*this, kLockView);
        return;
    }
    // Only a result of 0 adds a Kettei; any other result ends the tap with no further sound from
    // here.
    if (ClickUseItemChangeMap(GameMainScene::ITEM_ID_CHICKEN, FLAG_ID_BG043_SET_ITEM, 0, kWrongItemMessage,
                              GLOBAL_SE_NON_NO, ViewRules::RoomOf(m_bg, *this, kLockView), "Start2") == 0)
        ViewRules::Kettei(*this);
}

}  // namespace tundra
