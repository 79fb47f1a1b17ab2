#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The kitchen corner: the chicken in its place once it has gone into the pod.
class BG044 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick(int no) override;

private:
    platform::SceneObject* m_chicken = nullptr;
};

}  // namespace tundra
