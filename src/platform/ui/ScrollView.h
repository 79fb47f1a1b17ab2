#pragma once
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class SceneObject;

// A vertical (optionally horizontal) scrolling area: its own rectangle is the viewport,
// `m_content` is the tall child that moves. The vertical normalised position is 1 with
// the content's top at the viewport's top and 0 with its bottom at the viewport's bottom.
// A released drag glides on and slows down.
class ScrollView : public Component, public DragHandler, public ScrollHandler {
public:
    void Describe(Schema& s) override;
    void Start() override;
    void Update(float dt) override;

    void OnBeginDrag(const PointerEventData&) override;
    void OnDrag(const PointerEventData&) override;
    void OnEndDrag(const PointerEventData&) override;
    void OnScroll(const PointerEventData&) override;

    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);
    bool IsDragging() const { return m_dragging; }
    float Velocity() const { return m_velocity; }
    void StopMovement() { m_velocity = 0; }
    SceneObject* Content() const { return m_content; }

private:
    float Scrollable() const;  // how far the content can move, >= 0
    float TopY() const;        // content position at normalised 1
    void MoveContentBy(float dy);

    SceneObject* m_content = nullptr;
    float m_scrollSensitivity = 40;  // world units per wheel step
    float m_decelerationRate = 0.135f;  // velocity kept after one second
    bool m_inertia = true;
    bool m_dragging = false;
    float m_velocity = 0;
    float m_lastDragDy = 0;
    float m_lastDragDt = 1 / 60.f;
};

}  // namespace platform
