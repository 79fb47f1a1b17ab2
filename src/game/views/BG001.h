#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The entrance wall: the three locks of view 12's drawers, the sign, poster and case put
// in place elsewhere, and a card in the second playthrough.
class BG001 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick(int no) override;

private:
    std::vector<platform::SceneObject*> m_q;
    platform::SceneObject* m_kanban = nullptr;
    platform::SceneObject* m_poster = nullptr;
    platform::SceneObject* m_case = nullptr;
    platform::SceneObject* m_clear = nullptr;
    platform::SceneObject* m_card = nullptr;
};

}  // namespace tundra
