#include "game/QuizData.h"

#include <string>

#include "foundation/GlobalData.h"
#include "game/GameMainScene.h"
#include "game/QuizBG.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace tundra {

void QuizData::Describe(platform::Schema&) {}

void QuizData::Start() {
    if (m_bgList.empty()) BuildList();
}

void QuizData::OnDestroy() {
    m_bgList.clear();
    m_scene = nullptr;
}

// A view's number is its place among the switcher's children, so a child without a room
// keeps its place (as an empty entry) rather than renumbering the views after it.
void QuizData::BuildList() {
    m_bgList.clear();
    if (!Object()) return;
    for (const auto& child : Object()->Children()) {
        QuizBG* room = child->GetComponent<QuizBG>();
        if (!room)
            platform::Log::Warn(
                "QUIZ", "view " + std::to_string(m_bgList.size() + 1) + " (\"" + child->Name() + "\") has no room");
        m_bgList.push_back(room);
    }
}

void QuizData::SetScene(GameMainScene* scene) {
    if (m_bgList.empty()) BuildList();
    m_scene = scene;
    for (QuizBG* room : m_bgList)
        if (room) room->SetScene(scene);
}

void QuizData::ChangeBG(int no) {
    if (m_scene) {
        m_scene->SetHintBtn(no);
        m_scene->SeAllLoopStop();
        m_scene->SetInfoText(0, 0);
    }
    m_bgNo = no;
    QuizBG* shown = GetBG(no);
    if (!shown) platform::Log::Warn("QUIZ", "view " + std::to_string(no) + " does not exist; every view hidden");
    for (QuizBG* room : m_bgList) {
        if (!room || room == shown) continue;
        room->Object()->SetActive(false);
    }
    if (shown) {
        // Drawn while still hidden, so its first visible frame already shows the flags.
        shown->StartDraw();
        shown->Object()->SetActive(true);
        shown->ActiveAfterDraw();
    }
    if (m_scene) {
        m_scene->SetLeftButtonActive(shown && shown->GetLeftBgNo() > 0);
        m_scene->SetRightButtonActive(shown && shown->GetRightBgNo() > 0);
        m_scene->SetBackButtonActive(shown && shown->GetBackBgNo() > 0);
    }
    // A number that is no view must not reach the save: the next start would show nothing.
    if (shown) GlobalData::SetBgNo(no);
}

void QuizData::OnLRButtonClick(bool left) {
    const QuizBG* room = GetBG();
    if (!room) return;
    const int target = left ? room->GetLeftBgNo() : room->GetRightBgNo();
    if (target <= 0) return;
    if (m_scene) m_scene->SEPlay(GLOBAL_SE_CURSOR_NO);
    ChangeBG(target);
}

void QuizData::OnBackButtonClick() {
    const QuizBG* room = GetBG();
    if (!room || room->GetBackBgNo() <= 0) return;
    if (m_scene) m_scene->SEPlay(GLOBAL_SE_CURSOR_NO);
    ChangeBG(room->GetBackBgNo());
}

QuizBG* QuizData::GetBG() const { return GetBG(m_bgNo); }

QuizBG* QuizData::GetBG(int no) const {
    if (no < 1 || no > int(m_bgList.size())) return nullptr;
    return m_bgList[size_t(no - 1)];
}

}  // namespace tundra
