/*
 * Runs the drawers of a cabinet from constant tables that hold, for each drawer, one set of lock,
 * flags and content per playthrough. StartDraw shuts every drawer, shows the pictures for the
 * current playthrough and marks freshly unlocked drawers to open by themselves; Update then drives
 * that opening through the drawer kits. OnClick shuts the other locked drawers and hands the tap
 * to the kit of the drawer hit. The kits are created in the first StartDraw, so Update and OnClick
 * do nothing useful before it. Table, kits and scene lists all share one drawer index.
 */
#include "game/views/DrawerCabinet.h"

#include <array>
#include <string>

#include "game/views/ViewRules.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/SceneObject.h"

namespace tundra {

namespace {

using enum GlobalData::FLAG_ID;
using enum GameMainScene::ITEM_ID;
using Drawer = DrawerCabinet::Drawer;
using Side = DrawerCabinet::Side;

constexpr const char* kTag = "CABINET";
constexpr int kCard = ITEM_ID_CARD;
// A drawer that has no lock in a playthrough: counts as solved, holds nothing.
constexpr Side kNoLock{0, FLAG_ID_CLEAR, FLAG_ID_NON, FLAG_ID_NON, 0};

// View 9: left top, right top, left middle, centre, right middle, left bottom, right bottom.
constexpr std::array<Drawer, 7> kView9 = {{
    {{61, FLAG_ID_BG061_CLEAR, FLAG_ID_BG009_OPEN_LEFT_UP, FLAG_ID_BG009_ITEM_LEFT_UP, ITEM_ID_BRUSH},
     {77, FLAG_ID_BG077_CLEAR, FLAG_ID_BG009_OPEN_LEFT_UP2, FLAG_ID_BG009_ITEM_LEFT_UP2, kCard}},
    {{62, FLAG_ID_BG062_CLEAR, FLAG_ID_BG009_OPEN_RIGHT_UP, FLAG_ID_BG009_ITEM_RIGHT_UP, ITEM_ID_BOU}, kNoLock},
    {{63, FLAG_ID_BG063_CLEAR, FLAG_ID_BG009_OPEN_LEFT_CENTER, FLAG_ID_BG009_ITEM_LEFT_CENTER, ITEM_ID_KEY3},
     kNoLock},
    {{64, FLAG_ID_BG064_CLEAR, FLAG_ID_BG009_OPEN_CENTER_CENTER, FLAG_ID_BG009_ITEM_CENTER_CENTER, ITEM_ID_KEY2},
     kNoLock},
    {{65, FLAG_ID_BG065_CLEAR, FLAG_ID_BG009_OPEN_RIGHT_CENTER, FLAG_ID_BG009_ITEM_RIGHT_CENTER, ITEM_ID_KEY1},
     kNoLock},
    {{66, FLAG_ID_BG066_CLEAR, FLAG_ID_BG009_OPEN_LEFT_DOWN, FLAG_ID_BG009_ITEM_LEFT_DOWN, ITEM_ID_PEN},
     {78, FLAG_ID_BG078_CLEAR, FLAG_ID_BG009_OPEN_LEFT_DOWN2, FLAG_ID_BG009_ITEM_LEFT_DOWN2, kCard}},
    {{67, FLAG_ID_BG067_CLEAR, FLAG_ID_BG009_OPEN_RIGHT_DOWN, FLAG_ID_BG009_ITEM_RIGHT_DOWN, ITEM_ID_POSTER},
     {79, FLAG_ID_BG079_CLEAR, FLAG_ID_BG009_OPEN_RIGHT_DOWN2, FLAG_ID_BG009_ITEM_RIGHT_DOWN2, kCard}},
}};

// View 12: left, centre, right.
constexpr std::array<Drawer, 3> kView12 = {{
    {{70, FLAG_ID_BG070_CLEAR, FLAG_ID_BG012_OPEN_LEFT, FLAG_ID_BG012_ITEM_LEFT, ITEM_ID_TAIYA1},
     {80, FLAG_ID_BG080_CLEAR, FLAG_ID_BG012_OPEN_LEFT2, FLAG_ID_BG012_ITEM_LEFT2, kCard}},
    {{69, FLAG_ID_BG069_CLEAR, FLAG_ID_BG012_OPEN_CENTER, FLAG_ID_BG012_ITEM_CENTER, ITEM_ID_TAIYA2},
     {81, FLAG_ID_BG081_CLEAR, FLAG_ID_BG012_OPEN_CENTER2, FLAG_ID_BG012_ITEM_CENTER2, kCard}},
    {{68, FLAG_ID_BG068_CLEAR, FLAG_ID_BG012_OPEN_RIGHT, FLAG_ID_BG012_ITEM_RIGHT, ITEM_ID_DAISHA},
     {82, FLAG_ID_BG082_CLEAR, FLAG_ID_BG012_OPEN_RIGHT2, FLAG_ID_BG012_ITEM_RIGHT2, kCard}},
}};

// View 16: left, right. One data set for both playthroughs: emptied in the first, its
// drawers stay shut in the second.
constexpr Side kView16Left{71, FLAG_ID_BG071_CLEAR, FLAG_ID_BG016_OPEN_LEFT, FLAG_ID_BG016_ITEM_LEFT, ITEM_ID_BOMB};
constexpr Side kView16Right{72, FLAG_ID_BG072_CLEAR, FLAG_ID_BG016_OPEN_RIGHT, FLAG_ID_BG016_ITEM_RIGHT,
                            ITEM_ID_LITER};
// The second side copies the lock view and all three flags from the first and changes just the
// item, so the two sides cannot drift apart.
constexpr std::array<Drawer, 2> kView16 = {{
    {kView16Left, {kView16Left.lockView, kView16Left.lockFlag, kView16Left.openFlag, kView16Left.takenFlag, kCard}},
    {kView16Right,
     {kView16Right.lockView, kView16Right.lockFlag, kView16Right.openFlag, kView16Right.takenFlag, kCard}},
}};

// View 31: left, right.
constexpr std::array<Drawer, 2> kView31 = {{
    {{73, FLAG_ID_BG073_CLEAR, FLAG_ID_BG031_OPEN_LEFT, FLAG_ID_BG031_ITEM_LEFT, ITEM_ID_COIN1},
     {83, FLAG_ID_BG083_CLEAR, FLAG_ID_BG031_OPEN_LEFT2, FLAG_ID_BG031_ITEM_LEFT2, kCard}},
    {{74, FLAG_ID_BG074_CLEAR, FLAG_ID_BG031_OPEN_RIGHT, FLAG_ID_BG031_ITEM_RIGHT, ITEM_ID_COIN2}, kNoLock},
}};

static_assert(kView9.size() == 7 && kView12.size() == 3 && kView16.size() == 2 && kView31.size() == 2);

// A scene list shorter than the table yields null here instead of a read past its end.
platform::SceneObject* At(const std::vector<platform::SceneObject*>& list, size_t d) {
    return d < list.size() ? list[d] : nullptr;
}

}  // namespace

std::span<const Drawer> DrawerCabinet::Drawers(int view) {
    switch (view) {
        case 9: return kView9;
        case 12: return kView12;
        case 16: return kView16;
        case 31: return kView31;
        default: return {};
    }
}

// For a view without a table the span is empty: the loops below run zero times and OnClick turns
// down any number.
DrawerCabinet::DrawerCabinet(int view) : m_view(view), m_drawers(Drawers(view)) {}

// Entry d of the four lists belongs to drawer d of the table, so the scene data must list its
// objects in table order.
void DrawerCabinet::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.RefList("m_hikidashi", m_hikidashi);
    s.RefList("m_hikidashiItem", m_hikidashiItem);
    s.RefList("m_hikidashiCard", m_hikidashiCard);
    s.RefList("m_q", m_q);
    s.Ref("m_clear", m_clear);
}

// The playthrough is looked up on each call, not stored. The index is not checked, so callers keep
// d below m_drawers.size(); the reference points into the constant tables and stays valid.
const Side& DrawerCabinet::Current(size_t d) const {
    return ViewRules::IsPost() ? m_drawers[d].post : m_drawers[d].pre;
}

// Kit and picture are reset together so that they agree on the drawer being shut. The kit must
// already exist, which is why StartDraw sizes the list before calling this.
void DrawerCabinet::CloseDrawer(size_t d) {
    m_hikidashiData[d].Reset();
    ViewRules::Show(At(m_hikidashi, d), false);
}

void DrawerCabinet::StartDraw() {
    QuizBG::StartDraw();
    // One kit per drawer of the data, whatever the view file holds, so a picture left out
    // of the file never shifts the drawers.
    if (m_hikidashiData.empty()) m_hikidashiData.resize(m_drawers.size());
    const bool post = ViewRules::IsPost();
    // The plates of the second playthrough's locks, drawn over the old ones.
    ViewRules::Show(m_clear, post);
    for (size_t d = 0; d < m_drawers.size(); ++d) {
        CloseDrawer(d);
        ViewRules::Show(At(m_hikidashiItem, d), !post);
        ViewRules::Show(At(m_hikidashiCard, d), post);
    }
    // Drawers count from 0 here but from 1 in the kit. In view 9, with lock 62 solved and its open
    // flag still unset, the drawer at index 1 gets SetAutoOpen(2). Once the open flag is set,
    // later visits skip this and the drawer waits for a tap.
    for (size_t d = 0; d < m_drawers.size(); ++d) {
        const Side& side = Current(d);
        const bool solved = GlobalData::IsFlag(side.lockFlag);
        // The picture in m_q stays up while the lock is unsolved. A drawer without a lock counts
        // as solved, so its picture is hidden.
        ViewRules::Show(At(m_q, d), !solved);
        // Just solved in the lock view: the drawer opens by itself, once, as that sets
        // its open flag.
        if (solved && side.openFlag != GlobalData::FLAG_ID_NON && !GlobalData::IsFlag(side.openFlag))
            m_hikidashiData[d].SetAutoOpen(int(d) + 1);
    }
}

void DrawerCabinet::Update(float dt) {
    QuizBG::Update(dt);
    for (size_t d = 0; d < m_hikidashiData.size(); ++d) {
        const Side& side = Current(d);
        // A drawer without a lock has no open flag to pass on, so its kit is left alone.
        if (side.openFlag == GlobalData::FLAG_ID_NON) continue;
        m_hikidashiData[d].Update(m_scene, At(m_hikidashi, d), side.openFlag, GLOBAL_SE_OK_NO, dt);
    }
}

void DrawerCabinet::OnClick(int no) {
    // The kit list is empty until the first StartDraw, so an earlier tap is logged and dropped
    // instead of indexing into nothing.
    if (no < 0 || size_t(no) >= m_drawers.size() || m_hikidashiData.empty()) {
        platform::Log::Once(kTag, "view " + std::to_string(m_view) + " has no drawer " + std::to_string(no));
        return;
    }
    const size_t d = size_t(no);
    const Side& side = Current(d);
    // This comes before the loop that shuts the other drawers, so a tap on a drawer without a lock
    // leaves an open one as it is.
    if (side.takenFlag == GlobalData::FLAG_ID_NON) return;
    for (size_t other = 0; other < m_drawers.size(); ++other)
        if (other != d && Current(other).lockView != 0) CloseDrawer(other);

    // The left top drawer of view 9 passes the brush as both detailItem and getItem in the first
    // playthrough; in the second it passes the card as detailItem and 0 as getItem.
    const bool post = ViewRules::IsPost();
    platform::SceneObject* content = post ? At(m_hikidashiCard, d) : At(m_hikidashiItem, d);
    const int detailItem = post ? int(ITEM_ID_CARD) : side.item;
    const int getItem = post ? 0 : side.item;
    // The number no + 1 matches the one StartDraw gives SetAutoOpen, so both name the same drawer.
    // The kit also receives the lock view, where a tap on a locked drawer leads. The confirming
    // call follows only when the kit returns true.
    if (m_hikidashiData[d].Hikidashi(m_scene, no + 1, side.takenFlag, side.openFlag, content, At(m_hikidashi, d),
                                     detailItem, GLOBAL_SE_OK_NO, GLOBAL_SE_OK_NO, getItem, side.lockView, {},
                                     nullptr, 0))
        ViewRules::Kettei(*this);
}

}  // namespace tundra
