#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The pod: lock 76 fills it with water on entry, then the chicken goes in.
class BG043 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick(int no) override;
    // The pod's clips: 0 water, 1 a short message, 2 the beep.
    void OnAnimEvent(int n);

private:
    std::vector<platform::SceneObject*> m_q;
    platform::SceneObject* m_pod = nullptr;
    QuizBG* m_bg = nullptr;  // view 76
};

}  // namespace tundra
