#include "aids/WarpButtonEvent.h"

#include "aids/WarpButton.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/ScrollView.h"
#include "scene/KovTouch.h"

namespace tundra {

void WarpButtonEvent::Describe(platform::Schema& s) { s.Ref("m_mainScroll", m_mainScroll); }

platform::Vec2 WarpButtonEvent::DesignPos(int pointerId) {
    return KovTouch::ChangeScreenPos(KovTouch::GetTouchPos(pointerId));
}

// The event system reports a drag only once the pointer has moved 10 units; the 40 units
// are counted from where it went down, so the start is taken back by the way it has come
// (event positions are world units, which are design units).
void WarpButtonEvent::OnBeginDrag(const platform::PointerEventData& eventData) {
    if (m_mainScroll) m_mainScroll->OnBeginDrag(eventData);
    m_pointerId = eventData.pointerId;
    m_pos = DesignPos(m_pointerId) - (eventData.position - eventData.pressPosition);
}

void WarpButtonEvent::OnDrag(const platform::PointerEventData& eventData) {
    if (m_mainScroll) m_mainScroll->OnDrag(eventData);
    if (m_pointerId < -1) return;
    const platform::Vec2 d = DesignPos(m_pointerId) - m_pos;
    if (d.x * d.x + d.y * d.y < kCancelDistanceSq) return;
    if (auto* button = Object()->GetComponent<WarpButton>()) button->ButtonSelctOff(eventData);
    m_pointerId = kNoPointer;
}

void WarpButtonEvent::OnEndDrag(const platform::PointerEventData& eventData) {
    if (m_mainScroll) m_mainScroll->OnEndDrag(eventData);
    m_pointerId = kNoPointer;
}

void WarpButtonEvent::OnScroll(const platform::PointerEventData& eventData) {
    if (m_mainScroll) m_mainScroll->OnScroll(eventData);
}

}  // namespace tundra
