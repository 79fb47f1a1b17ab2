#pragma once
#include "game/QuizBG.h"

namespace tundra {

// The left machine's game in the first playthrough: its clips call OnAnim at the shot
// (0) and at the enemy's hit (1).
class BG084 final : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void OnAnim(int n);
};

}  // namespace tundra
