/*
 * Turns a reset request into one scroll move in a later update.
 */
#include "aids/WarpScroll.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/ScrollView.h"

namespace tundra {

void WarpScroll::Describe(platform::Schema& s) { s.Handler("PosReset", &WarpScroll::PosReset); }

platform::ScrollView* WarpScroll::GetScroll() const { return Object()->GetComponent<platform::ScrollView>(); }

void WarpScroll::Update(float) {
    if (m_posReset != 1) return;
    if (platform::ScrollView* scroll = GetScroll()) scroll->SetVerticalNormalizedPosition(0);
    // Cleared even without a scroll view, so each request is tried just once.
    m_posReset = 0;
}

}  // namespace tundra
