#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace tundra {

class GameMainScene;
class QuizBG;

// Owns the room views (the children of its object, in order: the first child is view 1)
// and shows exactly one of them; answers the three navigation arrows.
class QuizData : public platform::Component {
public:
    void Describe(platform::Schema& s) override;
    void Start() override;
    void OnDestroy() override;

    void SetScene(GameMainScene* scene);
    void ChangeBG(int no);
    void OnLRButtonClick(bool left);
    void OnBackButtonClick();
    int GetBgNo() const { return m_bgNo; }
    // The current view's room; none when the number is no view.
    QuizBG* GetBG() const;
    // View `no` (1-based); none outside 1..count.
    QuizBG* GetBG(int no) const;
    int ViewCount() const { return int(m_bgList.size()); }

private:
    void BuildList();

    std::vector<QuizBG*> m_bgList;
    GameMainScene* m_scene = nullptr;
    int m_bgNo = 0;
};

}  // namespace tundra
