#pragma once
#include <array>
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
}

namespace tundra {

// The left machine in the second playthrough: it runs the map with the items that view 87
// placed on its four pages. The state machine picks the run from the four values and ends
// it with OnAnim: 0 won, 1 lost.
class BG086 final : public QuizBG {
public:
    static constexpr int kPageCount = 4;

    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void ActiveAfterDraw() override;
    void OnAnim(int n);

    // The item on page `id`: 0 none, 1 pen, 2 stand, 3 stick, 4 cart. They live only as
    // long as the game scene; the strip gets the items back at the next start.
    void AnimNoSet(int id, int no);
    int GetAnimNo(int id) const;

private:
    std::array<int, kPageCount> m_no{};
    std::vector<platform::SceneObject*> m_map;
    std::vector<platform::SceneObject*> m_item;
    platform::SceneObject* m_go = nullptr;
    platform::SceneObject* m_bo = nullptr;
};

}  // namespace tundra
