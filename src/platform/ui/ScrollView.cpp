/*
 * Moves the content vertically inside the viewport by drag, wheel or glide. MoveContentBy() keeps
 * each such move within the limits given by TopY() and Scrollable(). A drag records its last step,
 * OnEndDrag() turns that into a velocity, and Update() uses it up.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Schema.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform {

void ScrollView::Describe(Schema& s) {
    s.Ref("m_content", m_content);
    s.Float("m_scrollSensitivity", m_scrollSensitivity);
    s.Float("m_decelerationRate", m_decelerationRate);
    s.Bool("m_inertia", m_inertia);
}

void ScrollView::Start() {
    if (m_content) MoveContentBy(0);  // start inside the limits
}

float ScrollView::Scrollable() const {
    if (!m_content) return 0;
    return std::max(0.f, m_content->Local().size.y - Object()->Local().size.y);
}

float ScrollView::TopY() const {
    if (!m_content) return 0;
    // Positions are centre to centre with y upward. A viewport of 400 and content of 1000 give
    // -300 here and a range of 600, so y runs from -300 (top) to 300 (bottom).
    return (Object()->Local().size.y - m_content->Local().size.y) / 2;
}

float ScrollView::VerticalNormalizedPosition() const {
    const float range = Scrollable();
    // Content that fits has no range to divide by and counts as being at the top.
    if (!m_content || range <= 0) return 1;
    return std::clamp(1 - (m_content->Local().position.y - TopY()) / range, 0.f, 1.f);
}

void ScrollView::SetVerticalNormalizedPosition(float position) {
    if (!m_content) return;
    const float p = std::clamp(position, 0.f, 1.f);
    m_content->Local().position.y = TopY() + (1 - p) * Scrollable();
    m_velocity = 0;
}

// Needs `m_content`; callers check it first.
void ScrollView::MoveContentBy(float dy) {
    const float top = TopY();
    float& y = m_content->Local().position.y;
    y = std::clamp(y + dy, top, top + Scrollable());
}

void ScrollView::OnBeginDrag(const PointerEventData&) {
    m_dragging = true;
    m_velocity = 0;
}

void ScrollView::OnDrag(const PointerEventData& e) {
    if (!m_content) return;
    MoveContentBy(e.delta.y);
    m_lastDragDy = e.delta.y;
    // The lower bound keeps the division in OnEndDrag() away from zero. A last step of 8 units in
    // 1/60 s gives 480 units per second.
    m_lastDragDt = std::max(Time::DeltaTime(), 1 / 240.f);
}

void ScrollView::OnEndDrag(const PointerEventData&) {
    m_dragging = false;
    m_velocity = m_inertia ? m_lastDragDy / m_lastDragDt : 0;
    m_lastDragDy = 0;
}

void ScrollView::OnScroll(const PointerEventData& e) {
    if (!m_content) return;
    MoveContentBy(-e.scroll * m_scrollSensitivity);
}

void ScrollView::Update(float dt) {
    if (m_dragging || !m_content || m_velocity == 0) return;
    MoveContentBy(m_velocity * dt);
    // Raising the rate to `dt` makes the slowdown independent of frame rate: at 0.135, half a
    // second leaves about 0.37 of the velocity however many frames it took.
    m_velocity *= std::pow(m_decelerationRate, dt);
    const float y = m_content->Local().position.y;
    const bool atLimit = y <= TopY() || y >= TopY() + Scrollable();
    if (std::fabs(m_velocity) < 1 || atLimit) m_velocity = 0;
}

}  // namespace platform
