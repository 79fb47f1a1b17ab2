#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The nest: once the chicken is in the pod an egg lies here, and its loop plays.
class BG047 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void ActiveAfterDraw() override;

private:
    platform::SceneObject* m_egg = nullptr;
};

}  // namespace tundra
