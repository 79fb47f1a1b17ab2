#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The back hall with six close-ups; the menu board appears once the pen has written on
// view 53's poster.
class BG048 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick(int no) override;

private:
    platform::SceneObject* m_menu = nullptr;
    platform::SceneObject* m_clear = nullptr;
};

}  // namespace tundra
