#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The hall of the game room: the way to view 26 and to view 31's cabinet, the two game
// machines as they stand, a card in the second playthrough. Once the hall's locks are
// solved its back arrow leads to view 11, a shortcut home.
class BG025 : public QuizBG {
public:
    static constexpr int kShortcutBackView = 11;

    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick(int no) override;

private:
    std::vector<platform::SceneObject*> m_q;
    platform::SceneObject* m_game1 = nullptr;
    platform::SceneObject* m_game2 = nullptr;
    platform::SceneObject* m_clear = nullptr;
    platform::SceneObject* m_card = nullptr;
    int m_sceneBackBg = 0;  // the back arrow the view file gives
    bool m_backBgRead = false;
};

}  // namespace tundra
