#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The sign high up, cleaned with the long brush; a tap clears view 65's entry.
class BG004 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick() override;

private:
    platform::SceneObject* m_kanban = nullptr;
    QuizBG* m_bg = nullptr;  // view 65
};

}  // namespace tundra
