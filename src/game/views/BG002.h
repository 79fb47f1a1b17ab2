#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The entrance seen from the side: shows what has been put in place, nothing to tap.
class BG002 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;

private:
    platform::SceneObject* m_kanban = nullptr;
    platform::SceneObject* m_poster = nullptr;
    platform::SceneObject* m_case = nullptr;
    platform::SceneObject* m_clear = nullptr;
};

}  // namespace tundra
