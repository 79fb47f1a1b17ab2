#include "scene/BOMatScript.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

namespace tundra {

void BOMatScript::Awake() {
    m_sprite = Object()->GetComponent<platform::Image>();
    if (!m_sprite) {
        platform::Log::Error("SCENE", "BOMatScript at " + Object()->Path() + " has no Image to fade");
        return;
    }
    m_sprite->SetRaycastTarget(m_alpha > 0);
    ShowAlpha();
}

void BOMatScript::In(float timer) {
    m_timeMax = timer;
    m_timer = 0;
    m_in = true;
}

void BOMatScript::Out(float timer, float r, float g, float b) {
    m_timer = 0;
    m_timeMax = timer;
    m_in = false;
    if (!m_sprite) return;
    m_sprite->SetRaycastTarget(true);
    // A screen that is already covered stays covered in the new colour: the fade counts
    // as ended at once, and starting it from transparent would uncover the screen under
    // a scene that believes it is hidden.
    m_sprite->SetColor({r, g, b, m_alpha >= 1 ? 1.f : 0.f});
}

void BOMatScript::Update(float dt) {
    if (IsEnd()) return;
    m_timer += dt;
    const float p = (m_timeMax <= 0 || m_timer / m_timeMax > 1) ? 1.f : m_timer / m_timeMax;
    m_alpha = m_in ? 1 - p : p;
    if (m_in && m_alpha <= 0 && m_sprite) m_sprite->SetRaycastTarget(false);
    ShowAlpha();
}

void BOMatScript::ShowAlpha() {
    if (!m_sprite) return;
    platform::Color c = m_sprite->GetColor();
    c.a = m_alpha;
    m_sprite->SetColor(c);
}

}  // namespace tundra
