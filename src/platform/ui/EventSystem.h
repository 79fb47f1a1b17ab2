#pragma once
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/ViewMapping.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class SceneObject;

// Turns this frame's pointer input into events on scene objects. The topmost raycast
// target under the pointer (the last drawn) receives the event, and it goes to the first
// handler on that object or its ancestors; a target with no handler swallows it.
class EventSystem {
public:
    static EventSystem& Instance();

    void Process(const Input& input, const ViewMapping& view);
    // The topmost raycast target at a world position, or nullptr.
    SceneObject* Raycast(Vec2 world) const;
    void Reset();
    // Forgets presses on objects marked for destruction; the frame loop calls it right
    // before those objects are freed.
    void DropDestroyed();

    // Movement in world units after which a press becomes a drag.
    static constexpr float kDragThreshold = 10.f;

private:
    struct Press {
        int pointerId;
        SceneObject* target;
        SceneObject* clickObject;
        SceneObject* dragObject;
        Vec2 pressPosition;
        Vec2 lastPosition;
        bool dragging;
    };
    void Down(const PointerInput& in, Vec2 world);
    void Move(const PointerInput& in, Vec2 world);
    void Up(const PointerInput& in, Vec2 world);
    void Scroll(const PointerInput& in, Vec2 world);
    Press* Find(int pointerId);

    std::vector<Press> m_presses;
};

}  // namespace platform
