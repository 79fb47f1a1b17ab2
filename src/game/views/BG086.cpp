/*
 * Copies one item value per map page into the state machine, starts its run and acts on the
 * result. View 87 stores the values through AnimNoSet, so they must be in place before
 * ActiveAfterDraw reads them. The run answers through OnAnim, which plays the losing sound or
 * records the win and changes the view.
 */
#include "game/views/BG086.h"

#include <string>

#include "platform/anim/AnimationStateMachine.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/SceneObject.h"

namespace tundra {

namespace {
constexpr const char* kTag = "MAP";
constexpr int kMapWonView = 28;
}  // namespace

void BG086::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.RefList("m_map", m_map);
    s.RefList("m_item", m_item);
    s.Ref("m_go", m_go);
    s.Ref("m_bo", m_bo);
    s.Handler("OnAnim", &BG086::OnAnim);
}

void BG086::AnimNoSet(int id, int no) {
    if (id < 0 || id >= kPageCount) {
        platform::Log::Warn(kTag, "map page " + std::to_string(id) + " does not exist");
        return;
    }
    m_no[size_t(id)] = no;
}

// A bad page number reads as 0, the same as an empty page.
int BG086::GetAnimNo(int id) const { return id >= 0 && id < kPageCount ? m_no[size_t(id)] : 0; }

void BG086::StartDraw() {
    QuizBG::StartDraw();
    for (size_t i = 0; i < m_map.size(); ++i)
        if (m_map[i]) m_map[i]->SetActive(i == 0);
    for (platform::SceneObject* item : m_item)
        if (item) item->SetActive(false);
    SetAlphaOffObject(m_go);
    SetDrawObject(m_bo);
}

// The run starts only once the view is shown, so its first frame is seen.
void BG086::ActiveAfterDraw() {
    auto* anim = Anim();
    if (!anim) {
        platform::Log::Once(kTag, "view 86 has no animation: the map cannot run");
        return;
    }
    // Pages count from 0 but the parameters from 1, so page 0 goes to SetItem1. Zeros are written
    // too, so an emptied page does not keep its value from an earlier run.
    for (int i = 0; i < kPageCount; ++i) anim->SetInteger("SetItem" + std::to_string(i + 1), m_no[size_t(i)]);
    StartAnimTrigger("Start");
}

void BG086::OnAnim(int n) {
    if (!m_scene) return;
    if (n == 1) {
        m_scene->SEPlay(GLOBAL_SE_GAMEOVER_NO);
    } else if (n == 0) {
        // View 28 brings the card out and lifts the blocker.
        m_scene->ClickNG(true);
        m_scene->UnsetItemList(GameMainScene::ITEM_ID_PEN);
        m_scene->SEPlay(GLOBAL_SE_GAMECLEAR_NO);
        GlobalData::SetFlag(GlobalData::FLAG_ID_BG086_CLEAR);
        m_scene->ChangeBG(kMapWonView);
    }
}

}  // namespace tundra
