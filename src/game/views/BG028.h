#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// Two game machines and a card slot. A coin in a slot (views 29 and 30) starts its machine
// on the way back; a machine that has run leads to its game (the maps in the second
// playthrough), and the map won brings the card out of the slot.
class BG028 : public QuizBG {
public:
    // Where the card stands once it has come out, in its parent.
    static constexpr float kCardOutY = 13.7f;

    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick(int no) override;

private:
    void DrawMachine(FLAG_ID cleared, platform::SceneObject* game, FLAG_ID coin, const char* trigger);
    void OnMachineSpot(FLAG_ID cleared, int coinView, int preView, int postView);

    platform::SceneObject* m_game1 = nullptr;
    platform::SceneObject* m_game2 = nullptr;
    platform::SceneObject* m_card = nullptr;
    QuizBG* m_bg = nullptr;  // view 64
};

}  // namespace tundra
