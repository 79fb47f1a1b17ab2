// The puzzle kits of QuizBG: a press sequence, a row of selectors, a drawer and a box.
// They hold state and rules only; the room feeds them taps and checks its own solution.
#include <algorithm>
#include <string>

#include "game/QuizBG.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace tundra {

namespace {
constexpr const char* kTag = "ROOM";
constexpr float kAutoOpenDelay = 0.5f;
constexpr int kDigitCount = 10;

// This and the helpers below accept null, so a room may leave out an object or scene and the kit's
// own state still advances.
void SetActive(platform::SceneObject* obj, bool active) {
    if (obj) obj->SetActive(active);
}

void PlaySe(GameMainScene* scene, GLOBAL_SE_DEFINE se) {
    if (scene && se != GLOBAL_SE_NON_NO) scene->SEPlay(se);
}

void ChangeView(GameMainScene* scene, int no) {
    if (scene) scene->ChangeBG(no);
}

void OpenDetail(GameMainScene* scene, int itemId) {
    if (scene) scene->StartDetailWindow(GameMainScene::ITEM_ID(itemId));
}

// The end of an automatic opening, shared by drawers and boxes: the flag is saved at once
// and taps are accepted again.
void FinishAutoOpen(GameMainScene* scene, GlobalData::FLAG_ID setFlag) {
    // Set before the save below so that the save contains it.
    GlobalData::SetFlag(setFlag);
    if (!scene) return;
    scene->StartSaveData();
    scene->ClickNG(false);
}
}  // namespace

// QuizRenzokuData

QuizBG::QuizRenzokuData::QuizRenzokuData(int max) : m_num(size_t(std::max(0, max)), -1) { NumberReset(); }

void QuizBG::QuizRenzokuData::NumberReset() { std::fill(m_num.begin(), m_num.end(), -1); }

void QuizBG::QuizRenzokuData::OnClick(int no) {
    // An empty row has no index 0 and no end() - 1 to copy up to.
    if (m_num.empty()) return;
    // Shifts each entry one place towards the end, working from the back so that none is
    // overwritten before it is copied. With {7, 4, 1}, a press of 2 gives {2, 7, 4} and the 1
    // drops out.
    std::copy_backward(m_num.begin(), m_num.end() - 1, m_num.end());
    m_num[0] = no;
}

// QuizSelectData

QuizBG::QuizSelectData::QuizSelectData(std::vector<platform::TextLabel*> text, const std::vector<std::string>* q)
    : m_text(std::move(text)), m_num(m_text.size(), 0), m_q(q) {}

// m_num takes its size from the member, since the parameter has been moved from by then; this
// needs m_text declared before m_num. The symbol table is kept by pointer and must outlive this
// object.
QuizBG::QuizSelectData::QuizSelectData(std::vector<platform::TextLabel*> text,
                                       const std::vector<std::vector<std::string>>* qq)
    : m_text(std::move(text)), m_num(m_text.size(), 0), m_qq(qq) {}

QuizBG::QuizSelectData::QuizSelectData(std::vector<platform::SceneObject*> qImage)
    : m_qImage(std::move(qImage)), m_num(m_qImage.size(), 0) {}

// Changes the values but not the display; call Reset afterwards to show them.
void QuizBG::QuizSelectData::NumberReset() { std::fill(m_num.begin(), m_num.end(), 0); }

// Redraws each selector from its current value and, despite the name, sets nothing back to zero.
void QuizBG::QuizSelectData::Reset() {
    for (int i = 0; i < int(m_num.size()); ++i) Draw(i);
}

void QuizBG::QuizSelectData::OnClick(int no) {
    if (no < 0 || no >= int(m_num.size())) {
        platform::Log::Warn(kTag, "selector " + std::to_string(no) + " is not in a row of " +
                                      std::to_string(m_num.size()));
        return;
    }
    int& value = m_num[size_t(no)];
    // Wraps after the last symbol: with digits, 9 becomes 10, which reaches the count of 10 and
    // turns to 0. A selector without symbols has a count of 0 and stays at 0.
    if (++value >= SymbolCount(no)) value = 0;
    Draw(no);
}

// Images win over per-selector symbols, then shared symbols, then digits. Draw must choose in the
// same order, or a selector would wrap at a count that does not fit what it shows.
int QuizBG::QuizSelectData::SymbolCount(int no) const {
    if (no < 0 || no >= int(m_num.size())) return 0;
    const size_t i = size_t(no);
    if (!m_qImage.empty()) return m_qImage[i] ? int(m_qImage[i]->ChildCount()) : 0;
    if (m_qq) return i < m_qq->size() ? int((*m_qq)[i].size()) : 0;
    if (m_q) return int(m_q->size());
    return kDigitCount;
}

// Does not check the number; Reset and OnClick pass only indexes within m_num.
void QuizBG::QuizSelectData::Draw(int no) {
    const size_t i = size_t(no);
    const int value = m_num[i];
    if (!m_qImage.empty()) {
        if (!m_qImage[i]) return;
        const auto& symbols = m_qImage[i]->Children();
        for (size_t c = 0; c < symbols.size(); ++c) symbols[c]->SetActive(int(c) == value);
        return;
    }
    if (i >= m_text.size() || !m_text[i]) return;
    // A symbol the data does not have shows as an empty selector.
    auto symbol = [value](const std::vector<std::string>& list) {
        return value >= 0 && size_t(value) < list.size() ? list[size_t(value)] : std::string();
    };
    if (m_qq) m_text[i]->SetText(i < m_qq->size() ? symbol((*m_qq)[i]) : std::string());
    else if (m_q) m_text[i]->SetText(symbol(*m_q));
    else m_text[i]->SetText(std::to_string(value));
}

// HikidashiData

void QuizBG::HikidashiData::Reset() {
    // Only the state is cleared; an object shown for an open drawer stays as it is.
    m_openFlag = 0;
    m_phase = 0;
    m_timer = 0;
}

void QuizBG::HikidashiData::SetAutoOpen(int openNo) {
    // The phase doubles as the number of the drawer to open, so 0 means that no opening is
    // pending.
    m_phase = openNo;
    m_timer = 0;
}

void QuizBG::HikidashiData::Update(GameMainScene* scene, platform::SceneObject* openObject, FLAG_ID setFlag,
                                   GLOBAL_SE_DEFINE se, float dt) {
    if (m_phase == 0) return;
    m_timer += dt;
    if (m_timer < kAutoOpenDelay) return;
    PlaySe(scene, se);
    // With SetAutoOpen(2) and steps of 0.25, the second step brings the timer to 0.5, which is
    // enough, and drawer 2 becomes the open one.
    m_openFlag = m_phase;
    SetActive(openObject, true);
    FinishAutoOpen(scene, setFlag);
    // Ends the pending opening; otherwise the sound, the flag and the save would repeat on each
    // later Update.
    m_phase = 0;
}

// Answers true when the tap opened a detail window, changed the view or took an item, and false
// when it only opened or shut the drawer or did nothing. One object can serve several drawers, as
// m_openFlag holds the number of the open one; openNo must not be 0, which stands for closed.
bool QuizBG::HikidashiData::Hikidashi(GameMainScene* scene, int openNo, FLAG_ID getFlagId, FLAG_ID clearFlagId,
                                      platform::SceneObject* getItemObject, platform::SceneObject* openItemObject,
                                      int detailItemId, GLOBAL_SE_DEFINE openSe, GLOBAL_SE_DEFINE closeSe,
                                      int getItemId, int notClearMoveBg,
                                      const std::vector<platform::SceneObject*>& otherOpenItemObject, QuizBG* resetBG,
                                      int clearMoveBg) {
    if (m_openFlag == openNo) {
        if (getFlagId == GlobalData::FLAG_ID_NON) {
            // Nothing to take: the open drawer shows its contents or leads on.
            if (detailItemId != 0) {
                OpenDetail(scene, detailItemId);
                return true;
            }
            if (clearMoveBg != 0) {
                ChangeView(scene, clearMoveBg);
                return true;
            }
        } else if (!GlobalData::IsFlag(getFlagId)) {
            if (resetBG) resetBG->NumberReset();
            GetItem(scene, getFlagId, getItemObject, detailItemId, getItemId);
            return true;
        }
        // Reached when the item is already taken, or when there is neither a detail nor a view to
        // lead to; only then does a tap shut the drawer.
        PlaySe(scene, closeSe);
        m_openFlag = 0;
        SetActive(openItemObject, false);
        return false;
    }

    const bool unlocked = clearFlagId == GlobalData::FLAG_ID_NON || GlobalData::IsFlag(clearFlagId);
    if (unlocked) {
        // An emptied drawer stays shut.
        if (getFlagId != GlobalData::FLAG_ID_NON && GlobalData::IsFlag(getFlagId)) return false;
        PlaySe(scene, openSe);
        m_openFlag = openNo;
        SetActive(openItemObject, true);
        // Only one number can be open at a time, so the other drawers' open objects are hidden to
        // match.
        for (platform::SceneObject* other : otherOpenItemObject) SetActive(other, false);
        return false;
    }
    // Still locked: the tap leads to the given view, or does nothing when that is 0.
    if (notClearMoveBg == 0) return false;
    ChangeView(scene, notClearMoveBg);
    return true;
}

void QuizBG::HikidashiData::GetItem(GameMainScene* scene, FLAG_ID getFlagId, platform::SceneObject* getItemObject,
                                    int detailItemId, int getItemId) {
    GlobalData::SetFlag(getFlagId);
    SetActive(getItemObject, false);
    if (!scene) return;
    // An item id of 0 means the find is a card, which is counted instead of listed.
    if (getItemId != 0) scene->SetItemList(ITEM_ID(getItemId));
    else scene->AddCardNum();
    // Saved at once rather than requested: a taken item must not be lost to a crash.
    scene->StartSaveData();
    scene->StartDetailWindow(ITEM_ID(detailItemId));
}

// BoxData

void QuizBG::BoxData::Reset() {
    m_phase = 0;
    m_timer = 0;
}

void QuizBG::BoxData::SetAutoOpen() {
    m_phase = 1;
    m_timer = 0;
}

void QuizBG::BoxData::Update(GameMainScene* scene, platform::SceneObject* openObject, FLAG_ID setFlag,
                             bool objActive, float dt) {
    if (m_phase == 0) return;
    m_timer += dt;
    if (m_timer < kAutoOpenDelay) return;
    PlaySe(scene, GLOBAL_SE_OK_NO);
    // With objActive false the opening hides the object instead of showing it.
    SetActive(openObject, objActive);
    FinishAutoOpen(scene, setFlag);
    m_phase = 0;
}

// A box has no open state; the flags alone decide each tap. The lock comes first, then the item,
// which is given once, and without an item the detail window goes before the view change.
bool QuizBG::BoxData::Hikidashi(GameMainScene* scene, FLAG_ID getFlagId, FLAG_ID clearFlagId,
                                platform::SceneObject* getItemObject, platform::SceneObject*, int detailItemId,
                                int getItemId, int notClearMoveBg, int clearMoveBg, QuizBG* resetBG) {
    if (clearFlagId != GlobalData::FLAG_ID_NON && !GlobalData::IsFlag(clearFlagId)) {
        if (notClearMoveBg == 0) return false;
        ChangeView(scene, notClearMoveBg);
        return true;
    }
    if (getFlagId != GlobalData::FLAG_ID_NON) {
        if (GlobalData::IsFlag(getFlagId)) return false;
        if (resetBG) resetBG->NumberReset();
        HikidashiData::GetItem(scene, getFlagId, getItemObject, detailItemId, getItemId);
        return true;
    }
    if (detailItemId != 0) OpenDetail(scene, detailItemId);
    else if (clearMoveBg != 0) ChangeView(scene, clearMoveBg);
    // True even if neither a detail nor a view was given, where a drawer would shut and answer
    // false.
    return true;
}

}  // namespace tundra
