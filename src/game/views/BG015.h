#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The landing before the bomb cabinet; in the second playthrough something jumps out.
class BG015 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick(int no) override;

private:
    std::vector<platform::SceneObject*> m_q;
    platform::SceneObject* m_clear = nullptr;
};

}  // namespace tundra
