#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The corner where the bomb goes: the way to the seven-drawer cabinet and to the poster
// spot, and the spot where the first playthrough ends (the bomb, then the lighter). In the
// second playthrough the spot asks whether to watch the ending again.
class BG005 : public QuizBG {
public:
    static constexpr int kQuestionOpen = 10;

    void Describe(platform::Schema& s) override;
    void Update(float dt) override;
    void StartDraw() override;
    void OnClick(int no) override;
    bool UseItemEndFunc() override;
    // The bomb's clips call it; every event is the fuse.
    void OnAnimEvent(int n);

    bool IsEnding() const { return m_end; }
    bool IsQuestionOpen() const { return m_clear == kQuestionOpen; }

private:
    void OnBombSpot();

    std::vector<platform::SceneObject*> m_q;
    platform::SceneObject* m_poster = nullptr;
    platform::SceneObject* m_bomb = nullptr;
    bool m_end = false;  // the ending is under way
    int m_clear = 0;     // kQuestionOpen while the yes/no window is open
};

}  // namespace tundra
