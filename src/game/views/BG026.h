#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The door that key 2 opens, in front of the game room; it slides open on entry once the
// key has turned in view 27.
class BG026 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick(int no) override;

private:
    platform::SceneObject* m_game1 = nullptr;
    platform::SceneObject* m_game2 = nullptr;
    platform::SceneObject* m_door = nullptr;
};

}  // namespace tundra
