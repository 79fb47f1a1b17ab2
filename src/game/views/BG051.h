#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// A close-up of the back hall with a decoration of the second playthrough.
class BG051 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;

private:
    platform::SceneObject* m_clear = nullptr;
};

}  // namespace tundra
