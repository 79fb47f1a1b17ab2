#include "script/KovScriptFade.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

namespace tundra {

void KovScriptFade::Awake() {
    m_image = Object()->GetComponent<platform::Image>();
    if (m_image) m_image->SetRaycastTarget(false);
    Show();
}

void KovScriptFade::Out(float timer, float r, float g, float b) {
    m_r = r;
    m_g = g;
    m_b = b;
    m_in = false;
    m_timer = 0;
    m_timeMax = timer;
    // A covered screen stays covered in the new colour, as the game's own fade does:
    // starting from clear would uncover a scene that believes it is hidden.
    if (m_alpha < 1) m_alpha = 0;
    Show();
}

void KovScriptFade::In(float timer) {
    m_in = true;
    m_timer = 0;
    m_timeMax = timer;
}

void KovScriptFade::Cover(float r, float g, float b) {
    m_r = r;
    m_g = g;
    m_b = b;
    m_in = false;
    m_alpha = 1;
    Show();
}

void KovScriptFade::Update(float dt) {
    if (IsEnd()) return;
    m_timer += dt;
    const float p = (m_timeMax <= 0 || m_timer > m_timeMax) ? 1.f : m_timer / m_timeMax;
    m_alpha = m_in ? 1 - p : p;
    Show();
}

void KovScriptFade::Show() {
    if (m_image) m_image->SetColor({m_r, m_g, m_b, m_alpha});
}

}  // namespace tundra
