#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The cart spot and the door that key 3 opens: the door slides open on entry once the key
// has turned in view 8, and the cart with both wheels goes in front of the case.
class BG006 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void ActiveAfterDraw() override;
    void OnClick(int no) override;

private:
    void OnCartSpot();

    platform::SceneObject* m_clear = nullptr;
    platform::SceneObject* m_case = nullptr;
    platform::SceneObject* m_door = nullptr;
    QuizBG* m_bg = nullptr;   // view 66, cleared when the cart goes in
    QuizBG* m_bg1 = nullptr;  // view 71, cleared when the cart is in place
};

}  // namespace tundra
