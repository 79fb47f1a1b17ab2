#pragma once
#include <functional>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class Image;

// A clickable control. Clicks call the handlers bound in the scene data (`m_onClick`) and
// the listeners added in code, only while the button is interactable. The optional
// target image is multiplied by the pressed or disabled tint.
class Button : public Component, public PointerClickHandler, public PointerDownHandler, public PointerUpHandler {
public:
    void Describe(Schema& s) override;
    void Start() override;

    void OnPointerClick(const PointerEventData&) override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;

    bool IsInteractable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    void AddListener(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }
    void ClearListeners() { m_listeners.clear(); }
    // Runs the click as a player's tap would, for code that presses a button itself.
    void Click();
    // What the scene data bound to the click (the lint checks that a spot has something).
    const std::vector<Binding>& ClickBindings() const { return m_onClick; }

private:
    void ShowTint();

    bool m_interactable = true;
    std::vector<Binding> m_onClick;
    Image* m_targetImage = nullptr;
    Color m_pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color m_disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    Color m_baseColor;
    bool m_pressed = false;
    std::vector<std::function<void()>> m_listeners;
};

}  // namespace platform
