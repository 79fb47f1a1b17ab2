#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/KeyActions.h"

namespace platform {
class AnimationStateMachine;
class ComponentRegistry;
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

// Plays the answer sound: 0 for the first button (or the closing touch), 1 for the second.
using PurposeWindowSePlay = std::function<void(int)>;

// The game's one modal message window, on "PurposeWindow" in the main scene. Scene
// controllers open it and poll its answer; it shows a text with two answer buttons, or
// without buttons closes on the next touch. The answer is there only once the closing
// animation has left the screen, so a controller never acts under a window still on show.
//
// Children it expects: "Dimmer" (the full-screen tap swallower), "Window"/"WindowText",
// "Button2Node"/"Button2_k"/"Button2Textk" for k = 0, 1, and optionally "Window/TouchHint",
// shown while a touch anywhere is the answer. Its animation state machine has
// the bool "Start" (true opens, false closes) and the states named below; the end of the
// opening clip calls OnOpenAnimEnd and the end of the closing clip OnCloseAnimEnd.
class PurposeWindow : public platform::Component, public platform::KeyActionHandler {
public:
    enum PURPOSE_STATUS : int {
        PURPOSE_STATUS_NON_INIT = 0,  // closed
        PURPOSE_STATUS_START_ANIM = 1,
        PURPOSE_STATUS_BUTTON_WAIT = 2,
        PURPOSE_STATUS_END_ANIM_INIT = 10,
        PURPOSE_STATUS_END_ANIM = 11,
    };
    static constexpr const char* kOpenState = "PurposeWindowStartAnim";
    static constexpr const char* kExitState = "PurposeWindowExitAnim";

    void Describe(platform::Schema& s) override;
    void Start() override;
    void Update(float dt) override;

    void SetSePlay(PurposeWindowSePlay sePlay) { m_sePlay = std::move(sePlay); }
    void SetSePlayCallback(PurposeWindowSePlay sePlay) { SetSePlay(std::move(sePlay)); }

    // buttonNum 2 shows the two buttons captioned buttonText[0] and [1]; 0 shows none and
    // a touch anywhere closes the window. Opening again while open or closing keeps the
    // window on screen and starts a fresh question.
    void StartWindow(const std::string& text, int buttonNum, const std::vector<std::string>& buttonText);
    // -1 while open or closing; then 0 for the first button or the touch, 1 for the second
    // (and -1 if nothing has been answered since start).
    int GetWindowSelectButton() const { return m_status != PURPOSE_STATUS_NON_INIT ? -1 : m_select - 1; }

    // Bound to the buttons; num is the button number, 0 or 1.
    void OnClickButton0() { OnClickButton(0); }
    void OnClickButton1() { OnClickButton(1); }
    void OnClickButton(int num);

    // Animation events.
    void OnOpenAnimEnd() { m_opened = true; }
    void OnCloseAnimEnd();

    int Status() const { return m_status; }

    // While the window is on screen it takes every key: Back answers a question with its
    // second button ("no") and closes a window without buttons; Advance closes only a
    // window without buttons, as a touch would.
    bool OnBack() override;
    bool OnAdvance() override;

private:
    void ShowContent(bool show);
    void CloseByTouch();
    bool OpeningPlayedThrough() const;

    platform::SceneObject* m_dimmer = nullptr;
    platform::SceneObject* m_window = nullptr;
    platform::SceneObject* m_button2 = nullptr;
    platform::SceneObject* m_touchHint = nullptr;
    platform::TextLabel* m_text = nullptr;
    std::array<platform::TextLabel*, 2> m_button2Text{};
    platform::AnimationStateMachine* m_anim = nullptr;
    PurposeWindowSePlay m_sePlay;

    int m_buttonNum = 0;
    int m_status = PURPOSE_STATUS_NON_INIT;
    int m_select = 0;  // 0 none yet, 1 first button or the touch, 2 second button
    // Set by the opening clip's end and cleared once closing is asked for: a window asked
    // to open again while it is still on show needs no second opening.
    bool m_opened = false;
};

void RegisterPurposeWindow(platform::ComponentRegistry& registry);

}  // namespace tundra
