#pragma once
#include <array>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The close-up views where a code is entered (views 61 to 83). Every lock runs the same
// rules and differs only by its row in the lock table: the kit it enters the code with,
// the flags that must be set before any code opens it, the code, the flag it sets and the
// view of the drawer or door it hands over to.
class CodeLock : public QuizBG {
public:
    enum LOCK_KIT : int {
        LOCK_KIT_SEQUENCE,  // buttons; the last presses count, newest first
        LOCK_KIT_IMAGE,     // selectors in m_img whose children are the symbol pictures
        LOCK_KIT_DIGIT,     // labels in m_txt showing 0 to 9
        LOCK_KIT_LETTER,    // labels in m_txt showing the lock's letters
    };

    static constexpr int kFirstView = 61;
    static constexpr int kLastView = 83;
    static constexpr int kLockCount = kLastView - kFirstView + 1;
    static constexpr int kMaxLength = 16;
    static constexpr int kMaxRequired = 2;
    // Seconds between the solving tap and the hand-over to the guarded view.
    static constexpr float kHandOverDelay = 1.0f;

    struct Row {
        int view;
        LOCK_KIT kit;
        int length;
        std::array<FLAG_ID, kMaxRequired> required;  // FLAG_ID_NON fills unused places
        std::array<int, kMaxLength> solution;        // the first `length` entries count
        FLAG_ID flag;
        int target;
        const std::vector<std::string>* symbols;  // letter locks only

        bool IsSelect() const { return kit != LOCK_KIT_SEQUENCE; }
        // The code as the kit's values must read: a sequence kit holds its newest press
        // first, so the presses are stored in reverse.
        std::vector<int> Expected() const;
    };

    // The row of a lock view; none for any other number.
    static const Row* FindRow(int view);
    static std::span<const Row> Rows();

    explicit CodeLock(int view);

    void Describe(platform::Schema& s) override;
    void Update(float dt) override;
    void StartDraw() override;
    void NumberReset() override;
    void OnClick(int no) override;

    int ViewNo() const { return m_row ? m_row->view : 0; }
    const Row* LockRow() const { return m_row; }
    // The selectors the scene data gives this lock (m_img for image locks, m_txt for the
    // others); 0 for a sequence lock.
    int SelectorCount() const;
    const std::vector<platform::SceneObject*>& SelectorObjects() const { return m_img; }
    // The kit's current values; empty before the first draw.
    std::vector<int> Entry() const;
    bool IsOk() const { return m_ok; }

private:
    void MakeKit();
    bool IsRequiredSet() const;
    bool IsSolved() const;
    void HandOver();

    const Row* m_row = nullptr;
    std::vector<platform::SceneObject*> m_img;
    std::vector<platform::TextLabel*> m_txt;
    bool m_ok = false;
    float m_timer = 0;
    std::variant<std::monostate, QuizRenzokuData, QuizSelectData> m_qsData;
};

}  // namespace tundra
