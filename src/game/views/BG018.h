#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// A dead end (views 18 and 20): in the second playthrough any tap raises a question mark.
class BG018 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick(int no) override;

private:
    platform::SceneObject* m_clear = nullptr;
};

}  // namespace tundra
