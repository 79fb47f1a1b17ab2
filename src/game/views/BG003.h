#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The wall with the way to the bomb spot, the sign and the door; the wall picture
// m_kabe covers it until the opening story has been seen.
class BG003 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick(int no) override;
    // Bound in the view file (an animation event or a button).
    void StartAnim();

private:
    platform::SceneObject* m_kanban = nullptr;
    platform::SceneObject* m_poster = nullptr;
    platform::SceneObject* m_case = nullptr;
    platform::SceneObject* m_kabe = nullptr;
    platform::SceneObject* m_clear = nullptr;
};

}  // namespace tundra
