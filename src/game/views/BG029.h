#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// A coin slot of view 28's machines: m_left in view 29 (the left machine), not in view 30.
// Either coin fits either slot; the machine starts once the player is back in view 28.
class BG029 : public QuizBG {
public:
    explicit BG029(bool left = true) : m_left(left) {}

    void Describe(platform::Schema& s) override;
    void OnClick(int no) override;
    // The coin clip calls it as the coin drops.
    void OnAnimEvent();

    bool IsLeft() const { return m_left; }

private:
    bool m_left;
};

}  // namespace tundra
