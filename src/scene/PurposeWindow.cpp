/*
 * Runs a message window that is closed either by a touch or by one of two buttons. StartWindow()
 * fills in the texts and starts the opening, and Update() then moves m_status through opening,
 * waiting and closing, back to idle. Button presses only record an answer in m_select, which
 * Update() picks up, while a closing touch or key moves the status on itself. Input counts only in
 * the waiting state, so presses during the animations have no effect.
 */
#include "scene/PurposeWindow.h"

#include "platform/anim/AnimationStateMachine.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/TextLabel.h"
#include "scene/KovTouch.h"

namespace tundra {

void PurposeWindow::Describe(platform::Schema& s) {
    s.Handler("OnClickButton0", &PurposeWindow::OnClickButton0);
    s.Handler("OnClickButton1", &PurposeWindow::OnClickButton1);
    s.Handler("OnClickButton", &PurposeWindow::OnClickButton);
    s.Handler("OnOpenAnimEnd", &PurposeWindow::OnOpenAnimEnd);
    s.Handler("OnCloseAnimEnd", &PurposeWindow::OnCloseAnimEnd);
}

void PurposeWindow::Start() {
    platform::SceneObject* self = Object();
    auto label = [](platform::SceneObject* o) { return o ? o->GetComponent<platform::TextLabel>() : nullptr; };
    m_dimmer = self->FindChild("Dimmer");
    m_window = self->FindChild("Window");
    m_text = label(self->FindChild("Window/WindowText"));
    m_touchHint = self->FindChild("Window/TouchHint");
    m_button2 = self->FindChild("Button2Node");
    for (int k = 0; k < 2; ++k) {
        const std::string n = std::to_string(k);
        // For k = 0 the path is "Button2Node/Button2_0/Button2Text0", so the child names must keep
        // this numbering.
        m_button2Text[k] = label(self->FindChild("Button2Node/Button2_" + n + "/Button2Text" + n));
    }
    m_anim = self->GetComponent<platform::AnimationStateMachine>();
    // A missing part is only logged. Later code tests each pointer, and without the animation the
    // opening and closing waits end at once.
    if (!m_text || !m_button2 || !m_button2Text[0] || !m_button2Text[1] || !m_anim)
        platform::Log::Error("SCENE", "PurposeWindow at " + self->Path() + " lacks its text, buttons or animation");
}

void PurposeWindow::StartWindow(const std::string& text, int buttonNum, const std::vector<std::string>& buttonText) {
    // Must be stored before ShowContent(), which uses it to choose between the buttons and the
    // touch hint.
    m_buttonNum = buttonNum;
    // A caption that was not supplied is blanked, so text from the previous window does not stay
    // on the button.
    if (m_buttonNum == 2)
        for (size_t k = 0; k < m_button2Text.size(); ++k)
            if (m_button2Text[k]) m_button2Text[k]->SetText(k < buttonText.size() ? buttonText[k] : std::string());
    if (m_text) m_text->SetText(text);
    // 0 means unanswered; an answer is stored as the button's index plus one.
    m_select = 0;
    m_status = PURPOSE_STATUS_START_ANIM;
    ShowContent(true);
    if (m_anim) m_anim->SetBool("Start", true);
}

void PurposeWindow::Update(float) {
    switch (m_status) {
    case PURPOSE_STATUS_START_ANIM:
        if (OpeningPlayedThrough()) m_status = PURPOSE_STATUS_BUTTON_WAIT;
        break;
    case PURPOSE_STATUS_BUTTON_WAIT:
        if (m_buttonNum == 0) {
            // Read from the input itself, so the dimmer that swallows the tap does not hide it.
            if (KovTouch::IsTouch()) CloseByTouch();
        } else if (m_select != 0) {
            m_status = PURPOSE_STATUS_END_ANIM_INIT;
        }
        break;
    case PURPOSE_STATUS_END_ANIM_INIT:
        // Cleared on closing so that the next opening has to wait for its own end event.
        m_opened = false;
        if (m_anim) m_anim->SetBool("Start", false);
        // The closing state is tested from the next Update() at the earliest. Tested in this same
        // step, before the state machine has reacted to the flag, "not in the closing state" would
        // pass for already closed.
        m_status = PURPOSE_STATUS_END_ANIM;
        break;
    case PURPOSE_STATUS_END_ANIM:
        // The state machine leaves the closing state only after its last pose is shown.
        if (!m_anim || !m_anim->IsInState(0, kExitState)) m_status = PURPOSE_STATUS_NON_INIT;
        break;
    default:
        break;
    }
}

void PurposeWindow::OnClickButton(int num) {
    // Presses during the animations, after an answer, or on a window that closes by touch
    // do not count.
    if (m_status != PURPOSE_STATUS_BUTTON_WAIT || m_buttonNum == 0 || m_select != 0) return;
    if (num < 0 || num > 1) {
        platform::Log::Error("SCENE", "PurposeWindow: no button " + std::to_string(num));
        return;
    }
    // Button 0 is stored as 1 and button 1 as 2, keeping 0 free for "no answer". A second press
    // before the next Update() is then rejected by the test above.
    m_select = num + 1;
    if (m_sePlay) m_sePlay(m_select - 1);
}

// Counts as the first button. The status changes at once, so a touch and a key arriving in the
// same frame close the window and play its sound only once.
void PurposeWindow::CloseByTouch() {
    if (m_sePlay) m_sePlay(0);
    m_select = 1;
    m_status = PURPOSE_STATUS_END_ANIM_INIT;
}

// Answers false only when no window is up. During the animations it answers true and does nothing;
// on a window with buttons it presses the second one.
bool PurposeWindow::OnBack() {
    if (m_status == PURPOSE_STATUS_NON_INIT) return false;
    if (m_status == PURPOSE_STATUS_BUTTON_WAIT) {
        if (m_buttonNum == 0) CloseByTouch();
        else OnClickButton(1);
    }
    return true;
}

// Closes only a window without buttons; where there is a choice, this key never makes it for the
// player.
bool PurposeWindow::OnAdvance() {
    if (m_status == PURPOSE_STATUS_NON_INIT) return false;
    if (m_status == PURPOSE_STATUS_BUTTON_WAIT && m_buttonNum == 0) CloseByTouch();
    return true;
}

// Hiding waits for the closing animation's end event, so the content stays visible while it plays.
void PurposeWindow::OnCloseAnimEnd() { ShowContent(false); }

void PurposeWindow::ShowContent(bool show) {
    if (m_dimmer) m_dimmer->SetActive(show);
    if (m_window) m_window->SetActive(show);
    if (m_button2) m_button2->SetActive(show && m_buttonNum == 2);
    if (m_touchHint) m_touchHint->SetActive(show && m_buttonNum == 0);
}

bool PurposeWindow::OpeningPlayedThrough() const {
    if (!m_anim) return true;
    // Right after StartWindow the state machine may still show the closed state, which
    // counts as played through; the opening clip's end event tells the two apart.
    return m_opened && m_anim->NormalizedTime(0) >= 1;
}

void RegisterPurposeWindow(platform::ComponentRegistry& registry) {
    registry.Register<PurposeWindow>("PurposeWindow");
}

}  // namespace tundra
