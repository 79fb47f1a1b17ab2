#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The shelf behind the case: four close-ups while lock 66 is unsolved (once the case is in
// place), and in the second playthrough one more while lock 78 is.
class BG055 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick(int no) override;

private:
    platform::SceneObject* m_sake = nullptr;
    platform::SceneObject* m_clear = nullptr;
};

}  // namespace tundra
