#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The ice door and the chicken behind it. The door melts open on entry once lock 75 is
// solved. In the second playthrough the two halves of the door swap at a tap.
class BG033 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick(int no) override;

private:
    void OnClickPre(int no);
    void ShowClearDoor(platform::SceneObject* shown, platform::SceneObject* hidden);

    std::vector<platform::SceneObject*> m_q;
    platform::SceneObject* m_door = nullptr;
    platform::SceneObject* m_chicken = nullptr;
    platform::SceneObject* m_clearDoor1 = nullptr;
    platform::SceneObject* m_clearDoor2 = nullptr;
};

}  // namespace tundra
