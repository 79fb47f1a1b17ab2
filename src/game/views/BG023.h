#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// A fork in the corridor: views 24 and 25.
class BG023 : public QuizBG {
public:
    void OnClick(int no) override;
};

}  // namespace tundra
