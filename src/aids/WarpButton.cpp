#include "aids/WarpButton.h"

#include "platform/core/SceneObject.h"

namespace tundra {

void WarpButton::OnPointerDown(const platform::PointerEventData& eventData) {
    Button::OnPointerDown(eventData);
    m_on = true;
}

// The event system turns a press that moved 10 units into a drag and sends it no click,
// while a warp press may move up to 40 units and still count. Such a press is released
// here as the click it still is; an unmoved one waits for its click event.
void WarpButton::OnPointerUp(const platform::PointerEventData& eventData) {
    Button::OnPointerUp(eventData);
    const bool over = IsOver(eventData);
    if (eventData.dragging && m_on && over) Click();
    if (eventData.dragging || !over) m_on = false;
}

void WarpButton::OnPointerClick(const platform::PointerEventData& eventData) {
    if (m_on) Button::OnPointerClick(eventData);
    m_on = false;
}

void WarpButton::ButtonSelctOff(const platform::PointerEventData& eventData) {
    m_on = false;
    Button::OnPointerUp(eventData);
}

bool WarpButton::IsOver(const platform::PointerEventData& eventData) const {
    for (const platform::SceneObject* o = eventData.target; o; o = o->Parent())
        if (o == Object()) return true;
    return false;
}

}  // namespace tundra
