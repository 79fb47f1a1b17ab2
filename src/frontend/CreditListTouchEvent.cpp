/*
 * Passes a tap on a credits entry to the scene with that entry's number, and drag and scroll
 * events unchanged to the list. Until the matching pointer is set, an event is dropped.
 */
#include "frontend/CreditListTouchEvent.h"

#include "frontend/CreditScene.h"
#include "platform/ui/ScrollView.h"

namespace tundra {

void CreditListTouchEvent::OnPointerClick(const platform::PointerEventData&) {
    if (m_scene) m_scene->OnLinkClick(m_no);
}

void CreditListTouchEvent::OnBeginDrag(const platform::PointerEventData& e) {
    if (m_mainScroll) m_mainScroll->OnBeginDrag(e);
}

void CreditListTouchEvent::OnDrag(const platform::PointerEventData& e) {
    if (m_mainScroll) m_mainScroll->OnDrag(e);
}

void CreditListTouchEvent::OnEndDrag(const platform::PointerEventData& e) {
    if (m_mainScroll) m_mainScroll->OnEndDrag(e);
}

void CreditListTouchEvent::OnScroll(const platform::PointerEventData& e) {
    if (m_mainScroll) m_mainScroll->OnScroll(e);
}

}  // namespace tundra
