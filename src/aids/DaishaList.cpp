#include "aids/DaishaList.h"

#include "foundation/GlobalData.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"

namespace tundra {

void DaishaList::Describe(platform::Schema& s) {
    s.Ref("m_taiya1", m_taiya1);
    s.Ref("m_taiya2", m_taiya2);
}

void DaishaList::StartDraw() {
    ItemListObject::StartDraw();
    // The fitted wheels live in the flags, so the icon shows them again after a restart.
    if (m_taiya1) m_taiya1->SetActive(GlobalData::IsFlag(GlobalData::FLAG_ID_SET_DAISHA1));
    if (m_taiya2) m_taiya2->SetActive(GlobalData::IsFlag(GlobalData::FLAG_ID_SET_DAISHA2));
}

void DaishaList::SetTaiya(int no) {
    platform::SceneObject* wheel = no != 0 ? m_taiya2 : m_taiya1;
    if (wheel) wheel->SetActive(true);
}

}  // namespace tundra
