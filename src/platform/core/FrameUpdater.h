#pragma once
#include <vector>

namespace platform {

class Component;
class SceneObject;

// Stages 3 to 5 of a frame over every loaded scene: Start for new components, Update in
// hierarchy order, then LateUpdate (animation state machines, tweens). The component
// list is gathered once per frame into a reused buffer, so an idle frame allocates
// nothing; objects destroyed during the frame stay alive until its end.
class FrameUpdater {
public:
    void Run(float dt);

private:
    void Gather(SceneObject& object);
    std::vector<Component*> m_active;
};

}  // namespace platform
