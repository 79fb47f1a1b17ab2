#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

namespace platform {
class ScrollView;
}

namespace tundra {

// Sits on a room button of the warp list and hands the drags and wheel turns that start
// on it to the list, so the buttons never stop the list from scrolling. Once a drag has
// gone 40 units from where the finger went down it takes the press away from the button.
class WarpButtonEvent : public platform::Component, public platform::DragHandler, public platform::ScrollHandler {
public:
    // Squared distance (40 units) after which a drag is a scroll and not a tap.
    static constexpr float kCancelDistanceSq = 1600;
    static constexpr int kNoPointer = -2;

    void Describe(platform::Schema& s) override;
    void SetData(platform::ScrollView* scroll) { m_mainScroll = scroll; }
    platform::ScrollView* GetScroll() const { return m_mainScroll; }

    void OnBeginDrag(const platform::PointerEventData& eventData) override;
    void OnDrag(const platform::PointerEventData& eventData) override;
    void OnEndDrag(const platform::PointerEventData& eventData) override;
    void OnScroll(const platform::PointerEventData& eventData) override;

    bool IsTracking() const { return m_pointerId != kNoPointer; }

private:
    // The pointer in design-area coordinates, as the touch input reads it.
    static platform::Vec2 DesignPos(int pointerId);

    platform::ScrollView* m_mainScroll = nullptr;
    int m_pointerId = kNoPointer;
    platform::Vec2 m_pos;  // where the press began, design-area coordinates
};

}  // namespace tundra
