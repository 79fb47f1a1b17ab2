#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// A row of pictures that taps reveal one by one; the tap after the last hides them all.
// The count is not kept: every visit starts from none.
class BG037 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick(int no) override;

    int Shown() const { return m_count; }

private:
    void HideAll();

    std::vector<platform::SceneObject*> m_choko;
    int m_count = 0;
};

}  // namespace tundra
