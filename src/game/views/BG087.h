#pragma once
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
}

namespace tundra {

class BG086;

// The right machine in the second playthrough: the map's pages, on which the player puts
// items for view 86 to run. Spot 0 is the page; any other spot turns the page (1 back).
class BG087 final : public QuizBG {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick(int no) override;
    int PageNo() const { return m_no; }

private:
    void ShowPage(int page);
    void TurnPage(int no);
    void TapPage();
    void ShowItemPicture(int value, bool show);
    int LastPage() const;

    BG086* m_bg = nullptr;
    std::vector<platform::SceneObject*> m_img;
    std::vector<platform::SceneObject*> m_itemImg;
    std::vector<platform::SceneObject*> m_lrBtn;
    int m_no = 0;
};

}  // namespace tundra
