#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// The poster wall of the second playthrough: four close-ups, and on Japanese games a
// poster m_ad that opens the maker's page (a build setting; unset, the poster does nothing).
class BG038 : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick(int no) override;

private:
    platform::SceneObject* m_clear = nullptr;
    platform::SceneObject* m_ad = nullptr;
};

}  // namespace tundra
