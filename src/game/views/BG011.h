#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The metal door that key 1 opens, with view 12's cabinet beside it. Behind the door the
// way leads on to view 14, and in the second playthrough to view 25 once its lock is solved.
class BG011 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick(int no) override;

private:
    void OnDoorSpot();

    std::vector<platform::SceneObject*> m_q;
    platform::SceneObject* m_door = nullptr;
    QuizBG* m_bg = nullptr;  // view 68
};

}  // namespace tundra
