#pragma once
#include "platform/ui/Button.h"

namespace tundra {

// A room button of the warp list. It fires only while its press is still on: a drag that
// goes far enough to scroll the list (WarpButtonEvent) takes the press away, so the lifted
// finger does not warp.
class WarpButton : public platform::Button {
public:
    void OnPointerDown(const platform::PointerEventData& eventData) override;
    void OnPointerUp(const platform::PointerEventData& eventData) override;
    void OnPointerClick(const platform::PointerEventData& eventData) override;
    // Drops the press: the button is released and will not fire for it.
    void ButtonSelctOff(const platform::PointerEventData& eventData);

    bool IsOn() const { return m_on; }

private:
    bool IsOver(const platform::PointerEventData& eventData) const;

    bool m_on = false;  // a press is in progress and may still fire
};

}  // namespace tundra
