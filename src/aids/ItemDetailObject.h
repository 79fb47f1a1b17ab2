#pragma once
#include <memory>

#include "platform/core/Component.h"

namespace platform {
class SoundClip;
}

namespace tundra {

class GameMainScene;

// One item view of the detail window. Its id is the number in the last three characters
// of its object's name ("Detail004" is item 4), read when the window starts.
class ItemDetailObject : public platform::Component {
public:
    virtual void StartDraw() {}  // each time the window is asked to show this item
    virtual void OnClick() {}    // the view's tap handler

    void Describe(platform::Schema& s) override;
    void SetScene(GameMainScene* scene) { m_scene = scene; }
    void OnDestroy() override { m_scene = nullptr; }
    void PlayClickSe();
    void PlayCursorSe();
    void PlaySe(std::shared_ptr<platform::SoundClip> clip);

    int id = 0;

protected:
    GameMainScene* m_scene = nullptr;
};

}  // namespace tundra
