#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class AnimationStateMachine;
class Button;
class TextLabel;
}  // namespace platform

namespace tundra {

class KovScript;

// The choice buttons of a story. The state machine on the object opens as many buttons as
// its integer "Button" says, closes them at 0 and rests at -1; its layer 0 state ends
// when the buttons have closed. A choice is reported to the script engine only then, so
// the closing animation always plays out before the story goes on. The buttons of
// m_button call OnClick with their place in that list, so the scene needs no bindings
// that point back up to this object (it is included into other scenes).
class KovScriptSelectButton : public platform::Component {
public:
    void Describe(platform::Schema& s) override;
    void Awake() override;
    void Update(float dt) override;

    void SetScript(KovScript* script) { m_script = script; }
    // Captions for the first buttons, then opens one button per caption.
    void StartButton(const std::vector<std::string>& text);
    // The handler of button `no` (0 for the first). Ignored while the buttons are still
    // appearing.
    void OnClick(int no);

    int SelectNo() const { return m_selectNo; }
    bool IsOpening() const { return m_opening; }

private:
    void WatchOpening();

    std::vector<platform::TextLabel*> m_buttonText;
    std::vector<platform::Button*> m_button;
    KovScript* m_script = nullptr;
    platform::AnimationStateMachine* m_anim = nullptr;
    int m_selectNo = -1;
    bool m_animWait = false;
    // From StartButton until the opening animation of layer 0 has played through.
    bool m_opening = false;
    bool m_openingSeen = false;
};

}  // namespace tundra
