/*
 * Shows a button's state by tinting its image and runs the click handlers. Start() takes the
 * image's own colour as the base, so it must run before tints are shown; pointer events then
 * change the flags and repaint through ShowTint().
 */
#include "platform/ui/Button.h"

#include "platform/core/Schema.h"
#include "platform/ui/Image.h"

namespace platform {

void Button::Describe(Schema& s) {
    s.Bool("m_interactable", m_interactable);
    s.Bindings("m_onClick", m_onClick);
    s.Ref("m_targetImage", m_targetImage);
    s.Colour("m_pressedTint", m_pressedTint);
    s.Colour("m_disabledTint", m_disabledTint);
}

void Button::Start() {
    if (m_targetImage) m_baseColor = m_targetImage->GetColor();
    ShowTint();
}

void Button::SetInteractable(bool interactable) {
    m_interactable = interactable;
    if (!interactable) m_pressed = false;
    // Before Start() the base colour is not read yet, and painting would overwrite the image's own
    // colour.
    if (IsStarted()) ShowTint();
}

void Button::OnPointerDown(const PointerEventData&) {
    m_pressed = m_interactable;
    ShowTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    m_pressed = false;
    ShowTint();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::Click() {
    if (!m_interactable || !IsEnabled()) return;
    // A handler may change the bindings (a scene unload); run from copies.
    const auto bindings = m_onClick;
    const auto listeners = m_listeners;
    for (const Binding& b : bindings) b.Invoke();
    for (const auto& l : listeners) l();
}

void Button::ShowTint() {
    if (!m_targetImage) return;
    Color c = m_baseColor;
    // Disabled wins over pressed. Tinting starts from the base, so repeated presses don't darken
    // further: 0.5 pressed at 0.78 gives 0.39 each time.
    const Color tint = !m_interactable ? m_disabledTint : m_pressed ? m_pressedTint : Color{};
    c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    m_targetImage->SetColor(c);
}

}  // namespace platform
