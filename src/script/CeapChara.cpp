#include "script/CeapChara.h"

#include "platform/core/Schema.h"
#include "platform/ui/Image.h"

namespace tundra {

void CeapChara::Describe(platform::Schema& s) { s.RefList("m_image", m_image); }

void CeapChara::SetAlpha(float alpha, float t) {
    if (t != 0) {
        m_alphaTimeMax = t;
        m_alphaTime = 0;
        m_alpha = m_cAlpha;
        m_cAlpha = alpha;
        return;
    }
    m_alpha = m_cAlpha = alpha;
    ShowAlpha(alpha);
}

float CeapChara::CurrentAlpha() const {
    if (m_cAlpha == m_alpha || m_alphaTimeMax == 0) return m_alpha;
    return m_alpha - (m_alpha - m_cAlpha) * m_alphaTime / m_alphaTimeMax;
}

void CeapChara::Update(float dt) {
    // The base character's countdown after SetAnim runs here too: without it a
    // triggered animation would report "playing" for ever and a script waiting on it
    // would never go on.
    CountDownAnim();
    if (m_cAlpha == m_alpha || m_alphaTimeMax == 0) return;
    m_alphaTime += dt;
    float shown;
    if (m_alphaTime > m_alphaTimeMax) {
        m_alphaTime = m_alphaTimeMax;
        m_alpha = m_cAlpha;
        shown = m_cAlpha;
    } else {
        shown = m_alpha - (m_alpha - m_cAlpha) * m_alphaTime / m_alphaTimeMax;
    }
    ShowAlpha(shown);
}

void CeapChara::TextSkip() {
    if (m_cAlpha == m_alpha) return;
    m_alpha = m_cAlpha;
    ShowAlpha(m_alpha);
}

void CeapChara::ShowAlpha(float alpha) {
    for (platform::Image* image : m_image) {
        if (!image) continue;
        platform::Color c = image->GetColor();
        c.a = alpha;
        image->SetColor(c);
    }
}

}  // namespace tundra
