#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The stairs: on to view 17, or straight to view 25 once both of view 31's locks are
// solved; the way to view 15 and the bomb cabinet.
class BG014 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick(int no) override;

private:
    std::vector<platform::SceneObject*> m_q;
    platform::SceneObject* m_clear = nullptr;
};

}  // namespace tundra
