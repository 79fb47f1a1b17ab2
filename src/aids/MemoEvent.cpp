/*
 * Passes each press to m_object, or ignores it when null.
 */
#include "aids/MemoEvent.h"

#include "aids/Memo.h"

namespace tundra {

void MemoEvent::OnPointerDown(const platform::PointerEventData& data) {
    if (m_object) m_object->OnPointerDown(data);
}

}  // namespace tundra
