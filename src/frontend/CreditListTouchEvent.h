#pragma once
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace platform {
class ScrollView;
}

namespace tundra {

class CreditScene;

// The pointer receiver of one credits entry: a tap opens the entry's site, while a drag
// that begins on the entry is handed to the list, so the list scrolls from any point.
class CreditListTouchEvent : public platform::Component,
                             public platform::PointerClickHandler,
                             public platform::PointerDownHandler,
                             public platform::DragHandler,
                             public platform::ScrollHandler {
public:
    void SetCreditScene(CreditScene* scene) { m_scene = scene; }
    void SetScrollRect(platform::ScrollView* scroll) { m_mainScroll = scroll; }
    void SetNo(int no) { m_no = no; }
    int GetNo() const { return m_no; }

    void OnPointerClick(const platform::PointerEventData& e) override;
    void OnPointerDown(const platform::PointerEventData&) override {}
    void OnBeginDrag(const platform::PointerEventData& e) override;
    void OnDrag(const platform::PointerEventData& e) override;
    void OnEndDrag(const platform::PointerEventData& e) override;
    void OnScroll(const platform::PointerEventData& e) override;

private:
    int m_no = -1;
    platform::ScrollView* m_mainScroll = nullptr;
    CreditScene* m_scene = nullptr;
};

}  // namespace tundra
