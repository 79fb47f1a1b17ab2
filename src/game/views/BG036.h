#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The side room: the way to the row of pictures in view 37, and a card in the second
// playthrough.
class BG036 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick(int no) override;

private:
    platform::SceneObject* m_card = nullptr;
};

}  // namespace tundra
