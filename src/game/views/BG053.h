#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The pen spot: the pen writes on the poster, whose caption m_text then shows.
class BG053 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick(int no) override;
    // The writing clip calls it at each stroke.
    void OnAnimEvent();

private:
    platform::SceneObject* m_poster = nullptr;
    platform::TextLabel* m_text = nullptr;
    QuizBG* m_bg = nullptr;  // view 71
};

}  // namespace tundra
