#pragma once
#include <memory>

#include "platform/core/Component.h"

namespace platform {
class SoundClip;
}

namespace tundra {

class GameMainScene;

// Base of the item objects placed inside a room (the children of the room's "Item" child);
// the room gives them the scene and calls StartDraw whenever it is drawn.
class ItemMainObject : public platform::Component {
public:
    virtual void StartDraw() {}
    virtual void OnClick() {}

    void SetScene(GameMainScene* scene) { m_scene = scene; }
    void OnDestroy() override { m_scene = nullptr; }
    void PlayClickSe();
    void PlayCursorSe();
    void PlaySe(std::shared_ptr<platform::SoundClip> clip);

protected:
    GameMainScene* m_scene = nullptr;
};

}  // namespace tundra
