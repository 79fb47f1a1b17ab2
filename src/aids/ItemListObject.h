#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "scene/GLOBAL_SE_DEFINE.h"

namespace platform {
class SoundClip;
}

namespace tundra {

class GameMainScene;

// The icon of one item in the inventory strip. Its id is the number in the last three
// characters of its object's name ("Item010" is item 10), read once when the strip starts.
class ItemListObject : public platform::Component {
public:
    virtual void StartDraw() {}  // the item enters the strip
    virtual void AddItem() {}    // the item is added while already held
    virtual void OnClick() {}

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
