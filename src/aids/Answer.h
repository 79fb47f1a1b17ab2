#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

class AnswerSub;
class ParentScene;

// The answer screen of the options menu: three tabs over the entry the game scene chose
// from the player's progress (where to look, a fuller hint, the answer). The hint tab is
// covered by a mask the player taps away, and the mask is back every time that tab is
// chosen, so a player who only wanted a nudge is not shown more by accident. The content
// comes from a template made when the game scene starts; until it is there the tabs only
// move their highlights and the mask.
class Answer : public platform::Component {
public:
    static constexpr int kTabCount = 3;
    static constexpr int kMaskTab = 1;

    void Describe(platform::Schema& s) override;
    void Start() override;

    void SetScene(ParentScene* scene) { m_scene = scene; }
    // Puts the loaded content under the screen's content area and keeps its AnswerSub.
    void SetAnswerSub(platform::SceneObject* sub);
    // Shows entry `no` on the first tab.
    void DrawStart(int no);

    // Handlers bound in the scene data
    void OnTagClikc(int no);
    void OnTuikaHint();

    int GetDrawNo() const { return m_drawNo; }
    AnswerSub* GetAnswerSub() const { return m_answerSub; }

private:
    void ShowHighlight(int no);
    void ShowMask(bool show);

    // Scene data
    std::vector<platform::SceneObject*> m_drawBG;
    platform::SceneObject* m_subParent = nullptr;
    std::vector<platform::TextLabel*> m_kindText;
    platform::SceneObject* m_tuikaHintMask = nullptr;
    // The mask's own caption, which tells the player to tap it.
    platform::TextLabel* m_tuikaHintText = nullptr;

    // State
    ParentScene* m_scene = nullptr;
    AnswerSub* m_answerSub = nullptr;
    int32_t m_drawNo = 0;
};

}  // namespace tundra
