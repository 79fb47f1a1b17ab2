#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The poster spot: the poster goes on the wall and clears view 62's entry.
class BG010 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick() override;

private:
    platform::SceneObject* m_poster = nullptr;
    QuizBG* m_bg = nullptr;  // view 62
};

}  // namespace tundra
