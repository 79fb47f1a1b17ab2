#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// A fork in the corridor: views 19 and 18.
class BG017 : public QuizBG {
public:
    void OnClick(int no) override;
};

}  // namespace tundra
