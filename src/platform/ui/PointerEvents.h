#pragma once
#include "platform/core/Math.h"

namespace platform {

class SceneObject;

struct PointerEventData {
    int pointerId = -1;         // -1 = mouse, else the finger id
    Vec2 position;              // world units
    Vec2 pressPosition;         // where the pointer went down
    Vec2 delta;                 // movement since the last event, world units
    float scroll = 0;
    SceneObject* target = nullptr;  // the raycast target under the pointer
    bool dragging = false;
};

// Handler interfaces a component implements to receive pointer events. The event goes
// to the first component implementing the interface on the target or its ancestors.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData&) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData&) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) = 0;
    virtual void OnEndDrag(const PointerEventData&) {}
};
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(const PointerEventData&) = 0;
};

// A component that can be hit by the pointer over its object's rectangle.
class RaycastTarget {
public:
    virtual ~RaycastTarget() = default;
    virtual bool IsRaycastTarget() const = 0;
};

}  // namespace platform
