#include "game/views/CodeLock.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace tundra {

namespace {
constexpr const char* kTag = "LOCK";

using G = GlobalData;
constexpr auto NON = G::FLAG_ID_NON;
constexpr auto SEQ = CodeLock::LOCK_KIT_SEQUENCE;
constexpr auto IMG = CodeLock::LOCK_KIT_IMAGE;
constexpr auto DIG = CodeLock::LOCK_KIT_DIGIT;
constexpr auto LET = CodeLock::LOCK_KIT_LETTER;

// The letters of the three word locks, in the order each selector cycles through them.
const std::vector<std::string> kLetters064 = {"I", "L", "S", "T", "U"};
const std::vector<std::string> kLetters072 = {"B", "E", "G", "N", "O", "Y"};
const std::vector<std::string> kLetters082 = {"A", "L", "P", "R", "U"};

// Sequence codes are the buttons in the order pressed; select codes the value of each
// selector from the first. Views 77 to 83 are the second playthrough's locks.
constexpr CodeLock::Row kLocks[] = {
    {61, SEQ, 8, {NON, NON}, {1, 0, 3, 2, 1, 0, 3, 3}, G::FLAG_ID_BG061_CLEAR, 9, nullptr},
    {62, IMG, 3, {G::FLAG_ID_BG010_SET_ITEM, NON}, {1, 0, 2}, G::FLAG_ID_BG062_CLEAR, 9, nullptr},
    {63, SEQ, 4, {G::FLAG_ID_BG043_SET_ITEM, NON}, {1, 3, 0, 2}, G::FLAG_ID_BG063_CLEAR, 9, nullptr},
    {64, LET, 6, {G::FLAG_ID_BG029_SET_ITEM, G::FLAG_ID_BG030_SET_ITEM}, {0, 1, 1, 4, 2, 3}, G::FLAG_ID_BG064_CLEAR,
     9, &kLetters064},
    {65, IMG, 4, {G::FLAG_ID_BG004_SET_ITEM, NON}, {0, 2, 1, 1}, G::FLAG_ID_BG065_CLEAR, 9, nullptr},
    {66, IMG, 4, {G::FLAG_ID_BG006_SET_ITEM, NON}, {1, 1, 0, 1}, G::FLAG_ID_BG066_CLEAR, 9, nullptr},
    {67, IMG, 4, {NON, NON}, {1, 1, 0, 0}, G::FLAG_ID_BG067_CLEAR, 9, nullptr},
    {68, IMG, 10, {G::FLAG_ID_SCRIPT_002, NON}, {1, 4, 0, 2, 3, 2, 1, 0, 3, 4}, G::FLAG_ID_BG068_CLEAR, 12, nullptr},
    {69, SEQ, 5, {G::FLAG_ID_SCRIPT_003, NON}, {0, 3, 1, 5, 0}, G::FLAG_ID_BG069_CLEAR, 12, nullptr},
    {70, SEQ, 7, {G::FLAG_ID_SCRIPT_004, NON}, {0, 1, 0, 1, 1, 0, 0}, G::FLAG_ID_BG070_CLEAR, 12, nullptr},
    {71, DIG, 4, {G::FLAG_ID_BG006_SET_ITEM, G::FLAG_ID_BG053_SET_ITEM}, {2, 3, 2, 5}, G::FLAG_ID_BG071_CLEAR, 16,
     nullptr},
    {72, LET, 6, {G::FLAG_ID_SCRIPT_004, NON}, {0, 5, 2, 4, 3, 1}, G::FLAG_ID_BG072_CLEAR, 16, &kLetters072},
    {73, SEQ, 5, {NON, NON}, {0, 0, 1, 1, 1}, G::FLAG_ID_BG073_CLEAR, 31, nullptr},
    {74, DIG, 3, {NON, NON}, {6, 3, 1}, G::FLAG_ID_BG074_CLEAR, 31, nullptr},
    {75, IMG, 8, {NON, NON}, {3, 3, 1, 1, 0, 0, 2, 1}, G::FLAG_ID_BG075_CLEAR, 33, nullptr},
    {76, IMG, 16, {NON, NON}, {0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0}, G::FLAG_ID_BG076_CLEAR, 43, nullptr},
    {77, IMG, 4, {NON, NON}, {0, 2, 1, 0}, G::FLAG_ID_BG077_CLEAR, 9, nullptr},
    {78, IMG, 5, {NON, NON}, {4, 2, 3, 0, 1}, G::FLAG_ID_BG078_CLEAR, 9, nullptr},
    {79, IMG, 3, {NON, NON}, {0, 3, 2}, G::FLAG_ID_BG079_CLEAR, 9, nullptr},
    {80, SEQ, 6, {NON, NON}, {0, 1, 0, 1, 1, 1}, G::FLAG_ID_BG080_CLEAR, 12, nullptr},
    {81, IMG, 4, {NON, NON}, {1, 0, 2, 3}, G::FLAG_ID_BG081_CLEAR, 12, nullptr},
    {82, LET, 5, {NON, NON}, {3, 4, 3, 0, 1}, G::FLAG_ID_BG082_CLEAR, 12, &kLetters082},
    {83, IMG, 5, {NON, NON}, {1, 0, 1, 0, 1}, G::FLAG_ID_BG083_CLEAR, 31, nullptr},
};
static_assert(std::size(kLocks) == CodeLock::kLockCount, "one row per lock view");

// A row found by view number must be that view's row, and a word lock must have letters.
constexpr bool RowsInViewOrder() {
    for (int i = 0; i < CodeLock::kLockCount; ++i) {
        const CodeLock::Row& row = kLocks[i];
        if (row.view != CodeLock::kFirstView + i) return false;
        if (row.length < 1 || row.length > CodeLock::kMaxLength) return false;
        if ((row.kit == LET) != (row.symbols != nullptr)) return false;
    }
    return true;
}
static_assert(RowsInViewOrder(), "lock rows are views 61 to 83 in order, with letters exactly for word locks");
}  // namespace

std::vector<int> CodeLock::Row::Expected() const {
    std::vector<int> code(solution.begin(), solution.begin() + length);
    if (!IsSelect()) std::reverse(code.begin(), code.end());
    return code;
}

const CodeLock::Row* CodeLock::FindRow(int view) {
    if (view < kFirstView || view > kLastView) return nullptr;
    return &kLocks[view - kFirstView];
}

std::span<const CodeLock::Row> CodeLock::Rows() { return kLocks; }

CodeLock::CodeLock(int view) : m_row(FindRow(view)) { assert(m_row); }

void CodeLock::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.RefList("m_img", m_img);
    s.RefList("m_txt", m_txt);
}

// Made on the first draw, once the scene data has given the selectors, and kept for the
// game scene's life, so a half-entered code is still there when the player comes back.
void CodeLock::MakeKit() {
    if (!m_row || !std::holds_alternative<std::monostate>(m_qsData)) return;
    switch (m_row->kit) {
        case LOCK_KIT_SEQUENCE:
            m_qsData.emplace<QuizRenzokuData>(m_row->length);
            return;
        case LOCK_KIT_IMAGE:
            m_qsData.emplace<QuizSelectData>(m_img);
            break;
        case LOCK_KIT_DIGIT:
            m_qsData.emplace<QuizSelectData>(m_txt, static_cast<const std::vector<std::string>*>(nullptr));
            break;
        case LOCK_KIT_LETTER:
            m_qsData.emplace<QuizSelectData>(m_txt, m_row->symbols);
            break;
    }
    // Such a lock can never open; the scene lint names it too.
    if (SelectorCount() != m_row->length)
        platform::Log::Warn(kTag, "view " + std::to_string(m_row->view) + ": the scene gives " +
                                      std::to_string(SelectorCount()) + " selectors for a code of " +
                                      std::to_string(m_row->length));
}

void CodeLock::StartDraw() {
    QuizBG::StartDraw();
    MakeKit();
    if (auto* select = std::get_if<QuizSelectData>(&m_qsData)) select->Reset();
}

void CodeLock::NumberReset() {
    std::visit(
        [](auto& kit) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(kit)>, std::monostate>) kit.NumberReset();
        },
        m_qsData);
}

void CodeLock::OnClick(int no) {
    if (!m_row) return QuizBG::OnClick(no);
    MakeKit();
    if (m_scene) m_scene->CursorSePlay();
    std::visit(
        [no](auto& kit) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(kit)>, std::monostate>) kit.OnClick(no);
        },
        m_qsData);
    // Before its flags are set the lock still takes the entry; it only stays shut.
    if (!IsRequiredSet() || !IsSolved()) return;
    if (m_scene) {
        m_scene->ClearSePlay();
        m_scene->ClickNG(true);
    }
    m_ok = true;
    m_timer = 0;
}

void CodeLock::Update(float dt) {
    QuizBG::Update(dt);
    if (!m_ok) return;
    m_timer += dt;
    if (m_timer >= kHandOverDelay) HandOver();
}

// The blocker stays up: the guarded drawer or door opens by itself in the next view,
// lifts it and saves, so the solved flag reaches the file together with the opening.
void CodeLock::HandOver() {
    m_ok = false;
    GlobalData::SetFlag(m_row->flag);
    if (m_scene) m_scene->ChangeBG(m_row->target);
}

bool CodeLock::IsRequiredSet() const {
    return std::all_of(m_row->required.begin(), m_row->required.end(),
                       [](FLAG_ID flag) { return flag == GlobalData::FLAG_ID_NON || GlobalData::IsFlag(flag); });
}

bool CodeLock::IsSolved() const { return Entry() == m_row->Expected(); }

int CodeLock::SelectorCount() const {
    if (!m_row || !m_row->IsSelect()) return 0;
    return int(m_row->kit == LOCK_KIT_IMAGE ? m_img.size() : m_txt.size());
}

std::vector<int> CodeLock::Entry() const {
    if (auto* select = std::get_if<QuizSelectData>(&m_qsData)) return select->m_num;
    if (auto* sequence = std::get_if<QuizRenzokuData>(&m_qsData)) return sequence->m_num;
    return {};
}

}  // namespace tundra
