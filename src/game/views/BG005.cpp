/*
 * Runs the bomb corner, where the ending is started from either playthrough. A tap on the bomb
 * spot goes from OnClick to OnBombSpot, which places the bomb, opens the yes/no question or uses
 * the lighter. The question is answered later, in Update. Both routes to the ending set m_end,
 * which UseItemEndFunc reads to start the story.
 */
#include "game/views/BG005.h"

#include <array>
#include <memory>

#include "game/views/DrawerCabinet.h"
#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

namespace {
using enum GlobalData::FLAG_ID;
using ViewRules::SpotRule;

constexpr int kCabinetView = 9;
constexpr int kBombSpot = 1;
constexpr int kEndingStory = 5;
constexpr int kNeedsFireMessage = 102;
constexpr int kNeedsBombMessage = 103;

const std::array<SpotRule, 2> kSpots = {{
    {0, kCabinetView, {FLAG_ID_BG009_ITEM_LEFT_DOWN}, kCabinetView,
     {FLAG_ID_BG009_ITEM_LEFT_UP2, FLAG_ID_BG009_ITEM_LEFT_DOWN2, FLAG_ID_BG009_ITEM_RIGHT_DOWN2}},
    ViewRules::Spot(2, 10, {FLAG_ID_BG074_CLEAR}),
}};
}  // namespace

void BG005::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.RefList("m_q", m_q);
    s.Ref("m_poster", m_poster);
    s.Ref("m_bomb", m_bomb);
    s.Handler("OnAnimEvent", &BG005::OnAnimEvent);
}

void BG005::StartDraw() {
    // One indicator per drawer of the cabinet behind this corner, in drawer order.
    const bool post = ViewRules::IsPost();
    const auto drawers = DrawerCabinet::Drawers(kCabinetView);
    // Bounded by both lists, so a view file with fewer or more indicators than drawers is never
    // indexed out of range.
    for (size_t d = 0; d < m_q.size() && d < drawers.size(); ++d)
        ViewRules::Show(m_q[d], !GlobalData::IsFlag(post ? drawers[d].post.lockFlag : drawers[d].pre.lockFlag));
    ViewRules::Show(m_poster, GlobalData::IsFlag(FLAG_ID_BG010_SET_ITEM));
    if (GlobalData::IsFlag(FLAG_ID_BG005_SET_ITEM)) SetDrawObject(m_bomb);
    QuizBG::StartDraw();
}

void BG005::Update(float dt) {
    QuizBG::Update(dt);
    // The window's answer is polled only while this view's own question is open, so a button
    // pressed in another window is not taken for it.
    if (m_clear != kQuestionOpen || !m_scene) return;
    switch (m_scene->GetWindowSelectButton()) {
        case 0:
            m_end = true;
            // Leaving the open state makes the guard above stop the next Update, so one answer
            // starts the ending only once.
            m_clear = 0;
            m_scene->ClickNG(true);
            // Same clip and settings as the first ending, but with item 0: a replay does not ask
            // for the lighter.
            StartUseItem(std::make_unique<UseItem>("Start2", 0, FLAG_ID_NON, 0, nullptr, 0.5f, false));
            break;
        case 1: m_clear = 0; break;
        default: break;
    }
}

void BG005::OnClick(int no) {
    if (ViewRules::FollowSpot(*this, kSpots, no)) return;
    if (no == kBombSpot) OnBombSpot();
    ViewRules::Kettei(*this);
}

void BG005::OnBombSpot() {
    if (!m_scene) return;
    const int selected = m_scene->GetSelectItem();
    // The bomb comes first in both playthroughs; the question and the lighter are reached only
    // after its flag is set.
    if (!GlobalData::IsFlag(FLAG_ID_BG005_SET_ITEM)) {
        if (selected == GameMainScene::ITEM_ID_BOMB)
            ViewRules::PlaceItem(*this, "Start1", GameMainScene::ITEM_ID_BOMB, FLAG_ID_BG005_SET_ITEM, nullptr);
        else SetInfoText(kNeedsBombMessage);
        return;
    }
    if (ViewRules::IsPost()) {
        m_clear = kQuestionOpen;
        m_scene->StartYNWindow(GlobalData::GetStringData("ST_GAME003"));
        return;
    }
    if (selected != GameMainScene::ITEM_ID_LITER) {
        SetInfoText(kNeedsFireMessage);
        return;
    }
    // The blocker stays up: the ending story takes over from here.
    m_end = true;
    m_scene->ClickNG(true);
    StartUseItem(std::make_unique<UseItem>("Start2", GameMainScene::ITEM_ID_LITER, FLAG_ID_NON, 0, nullptr, 0.5f,
                                           false));
}

// Placing the bomb leaves m_end false, so the result is then true and no story starts. With m_end
// set, the story is started and the result is false.
bool BG005::UseItemEndFunc() {
    if (!m_end) return true;
    if (m_scene) m_scene->StartScript(kEndingStory);
    return false;
}

void BG005::OnAnimEvent(int) { ViewRules::PlaySe(*this, GLOBAL_SE_BOMB_NO); }

}  // namespace tundra
