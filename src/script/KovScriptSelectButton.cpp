#include "script/KovScriptSelectButton.h"

#include "platform/anim/AnimationStateMachine.h"
#include "platform/core/Schema.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "script/KovScript.h"

namespace tundra {

void KovScriptSelectButton::Describe(platform::Schema& s) {
    s.RefList("m_buttonText", m_buttonText);
    s.RefList("m_button", m_button);
    s.Handler("OnClick", &KovScriptSelectButton::OnClick);
}

void KovScriptSelectButton::Awake() {
    m_anim = Object()->GetComponent<platform::AnimationStateMachine>();
    for (size_t k = 0; k < m_button.size(); ++k)
        if (m_button[k]) m_button[k]->AddListener([this, no = int(k)] { OnClick(no); });
}

void KovScriptSelectButton::StartButton(const std::vector<std::string>& text) {
    m_selectNo = -1;
    for (size_t i = 0; i < m_buttonText.size() && i < text.size(); ++i)
        if (m_buttonText[i]) m_buttonText[i]->SetText(text[i]);
    if (m_anim) m_anim->SetInteger("Button", int(text.size()));
    m_opening = m_anim && !text.empty();
    m_openingSeen = false;
}

void KovScriptSelectButton::OnClick(int no) {
    // A tap that lands while the buttons are still flying in was meant for the message
    // before them: the player has not seen these choices yet.
    if (m_opening) return;
    m_selectNo = no;
    m_animWait = true;
    if (m_anim) m_anim->SetInteger("Button", 0);
}

void KovScriptSelectButton::Update(float) {
    if (m_opening) {
        WatchOpening();
        return;
    }
    if (m_selectNo < 0) return;
    // The state machine takes up "Button" = 0 after this frame's updates; until then
    // layer 0 still shows the open buttons' state.
    if (m_animWait) {
        m_animWait = false;
        return;
    }
    if (m_anim && m_anim->NormalizedTime(0) < 1) return;
    const int no = m_selectNo;
    if (m_anim) m_anim->SetInteger("Button", -1);
    m_selectNo = -1;
    if (m_script) m_script->OnSelectButtonClick(no);
}

// The state machine takes up the new "Button" value only after the frame that set it, so
// layer 0 is looked at from the second update on; until then it may still show the idle
// state, which counts as played through.
void KovScriptSelectButton::WatchOpening() {
    if (!m_openingSeen) {
        m_openingSeen = true;
        return;
    }
    if (m_anim->NormalizedTime(0) >= 1) m_opening = false;
}

}  // namespace tundra
