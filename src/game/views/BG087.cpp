/*
 * Turns the pages of the map and moves items between the player's strip and the page shown. The
 * page values live in the BG086 object behind m_bg; this view keeps the current page number and
 * redraws from those values in ShowPage. OnClick sends a tap to TapPage or TurnPage. Whenever
 * TapPage changes a page it updates the strip as well, so that an item is not in both places.
 */
#include "game/views/BG087.h"

#include <algorithm>
#include <iterator>

#include "game/views/BG086.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/SceneObject.h"

namespace tundra {

namespace {
constexpr const char* kTag = "MAP";
constexpr int kPageSpot = 0;
constexpr int kBackSpot = 1;
constexpr int kPrevButton = 0;
constexpr int kNextButton = 1;
constexpr int kExplainMessage = 111;

// The items a page takes; a page's value is the place in this list plus one.
constexpr GameMainScene::ITEM_ID kMapItems[] = {GameMainScene::ITEM_ID_PEN, GameMainScene::ITEM_ID_DAI,
                                                GameMainScene::ITEM_ID_BOU, GameMainScene::ITEM_ID_DAISHA};
constexpr int kMapItemCount = int(std::size(kMapItems));
static_assert(kMapItemCount == 4, "values 1 to 4 name the map's items");

// Gives 0 for an item the map does not take, which TapPage then handles like an empty selection.
int MapValue(int itemId) {
    for (int k = 0; k < kMapItemCount; ++k)
        if (kMapItems[k] == itemId) return k + 1;
    return 0;
}

void SetActive(platform::SceneObject* obj, bool active) {
    if (obj) obj->SetActive(active);
}
}  // namespace

void BG087::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Ref("m_bg", m_bg);
    s.RefList("m_img", m_img);
    s.RefList("m_itemImg", m_itemImg);
    s.RefList("m_lrBtn", m_lrBtn);
}

void BG087::StartDraw() {
    QuizBG::StartDraw();
    ShowPage(0);
}

void BG087::OnClick(int no) {
    if (no == kPageSpot) TapPage();
    else TurnPage(no);
}

// An empty m_img would give -1, so the result is held at 0.
int BG087::LastPage() const { return std::max(0, int(m_img.size()) - 1); }

void BG087::ShowPage(int page) {
    m_no = page;
    for (size_t i = 0; i < m_img.size(); ++i) SetActive(m_img[i], int(i) == m_no);
    // Without m_bg the value is 0, which matches no picture because k + 1 starts at 1.
    const int value = m_bg ? m_bg->GetAnimNo(m_no) : 0;
    for (int k = 0; k < int(m_itemImg.size()); ++k) SetActive(m_itemImg[size_t(k)], value == k + 1);
    if (m_lrBtn.size() > size_t(kNextButton)) {
        SetActive(m_lrBtn[kPrevButton], m_no > 0);
        SetActive(m_lrBtn[kNextButton], m_no < LastPage());
    }
}

void BG087::TurnPage(int no) {
    // Turning stops at both ends: with four pictures, forward from page 3 stays on 3.
    ShowPage(no == kBackSpot ? std::max(0, m_no - 1) : std::min(LastPage(), m_no + 1));
    if (m_scene) m_scene->CursorSePlay();
}

void BG087::ShowItemPicture(int value, bool show) {
    if (value >= 1 && value <= int(m_itemImg.size())) SetActive(m_itemImg[size_t(value - 1)], show);
}

// A tap swaps the page's item for the selected one, takes it back when nothing that fits
// is selected, and explains the page when both are empty.
void BG087::TapPage() {
    if (!m_bg || !m_scene) {
        platform::Log::Once(kTag, "view 87 has no map view (m_bg) or no game scene; the page ignores taps");
        return;
    }
    const int sel = MapValue(m_scene->GetSelectItem());
    const int placed = m_bg->GetAnimNo(m_no);
    const bool gaveBack = placed >= 1 && placed <= kMapItemCount;
    // The old item must leave before the new one goes in, since this step sets the page to 0. With
    // 2 on the page and the item of value 3 selected, picture 2 hides, item 2 returns to the
    // strip, and then picture 3 shows and the page stores 3.
    if (gaveBack) {
        ShowItemPicture(placed, false);
        m_bg->AnimNoSet(m_no, 0);
        m_scene->SetItemList(kMapItems[placed - 1]);
    }
    if (sel != 0) {
        ShowItemPicture(sel, true);
        m_scene->UnsetItemList(kMapItems[sel - 1]);
        m_bg->AnimNoSet(m_no, sel);
        m_scene->KetteiSePlay();
        return;
    }
    if (gaveBack) {
        m_scene->CancelSePlay();
        return;
    }
    m_scene->SetInfoText(kExplainMessage, 0);
    m_scene->KetteiSePlay();
}

}  // namespace tundra
