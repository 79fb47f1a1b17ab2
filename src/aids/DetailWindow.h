#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class AnimationStateMachine;
class SceneObject;
}  // namespace platform

namespace tundra {

class GameMainScene;
class ItemDetailObject;

// The panel that slides in over the room with a large view of one item. Its own state
// machine's bool "WindowIn" drives the slide; the status follows the animation.
class DetailWindow : public platform::Component {
public:
    enum DETAIL_STATUS : int32_t {
        DETAIL_STATUS_NON = 0,        // closed
        DETAIL_STATUS_START_ANIM = 1, // opening requested (2: opening animation running)
        DETAIL_STATUS_WAIT = 5,       // open and idle
        DETAIL_STATUS_END_ANIM = 10,  // closing requested (11: closing animation running)
    };

    void Describe(platform::Schema& s) override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void StartWindow(int itemId);
    void EndWindow(bool se);
    void SetScene(GameMainScene* scene);
    void SetCloseSePlayFunc(std::function<void()> func) { m_seFunc = std::move(func); }
    int GetItemId() const;
    bool IsOpen() const { return m_status != DETAIL_STATUS_NON; }
    bool IsDraw() const { return m_status == DETAIL_STATUS_WAIT; }
    bool IsCloseAnim() const { return m_status >= DETAIL_STATUS_END_ANIM; }
    void Reset() { EndWindow(false); }
    int Status() const { return m_status; }

    // The window's own close control (DetailClose, and a tap outside the panel).
    void OnCloseButton();

private:
    // The slide of layer 0 has played through (or there is none to wait for).
    bool SlideDone() const;

    platform::SceneObject* m_itemParent = nullptr;
    std::vector<ItemDetailObject*> m_itemObject;
    platform::AnimationStateMachine* m_anim = nullptr;
    int32_t m_status = DETAIL_STATUS_NON;
    std::function<void()> m_seFunc;
    int32_t m_itemId = -1;
    GameMainScene* m_scene = nullptr;
};

}  // namespace tundra
