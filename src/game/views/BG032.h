#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The long corridor with six spots: the ice door, two alcoves, the side room, the
// poster wall and the pod.
class BG032 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick(int no) override;

private:
    std::vector<platform::SceneObject*> m_q;
    platform::SceneObject* m_clear = nullptr;
    platform::SceneObject* m_pod = nullptr;
};

}  // namespace tundra
