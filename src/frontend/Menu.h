#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class Button;
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

class ParentScene;

// The options panel that the title and the game scene open over themselves: music and
// effect switches, the frame rate, story skipping, the information pages, the answer
// screen and the way back to the title. Settings take effect at once but are written
// only when the panel is left, and only if one of them changed.
class Menu : public platform::Component {
public:
    enum MENU_RETURN : int32_t {
        MENU_RETURN_NON = 0,
        MENU_RETURN_RETURN = 1,  // closed
        MENU_RETURN_TITLE = 2,   // return to title chosen
        MENU_RETURN_RETRY = 3,   // never produced
    };
    enum MENU_PHASE : int32_t {
        MENU_WAIT_PHASE = 0,
        MENU_INFO_WAIT_PHASE = 200,  // 200 + k while information page k is shown
    };
    // The panel's buttons, as bound to OnClick in the scene data.
    enum MENU_BUTTON : int32_t {
        MENU_BUTTON_CLOSE = 0,
        MENU_BUTTON_NEWS = 3,
        MENU_BUTTON_INFO = 4,
        MENU_BUTTON_BGM = 5,
        MENU_BUTTON_SE = 6,
        MENU_BUTTON_TITLE = 7,
        MENU_BUTTON_FPS = 9,
        MENU_BUTTON_ANSWER = 10,
        MENU_BUTTON_ANSWER2 = 11,
        MENU_BUTTON_STORY = 12,
    };
    static constexpr int kChangeTextCount = 12;
    static constexpr int kFpsCount = 4;

    void Describe(platform::Schema& s) override;
    void Start() override;

    void ChaneText();
    // Opens the panel over `scene`; `game` is true from the game scene.
    void MenuStart(ParentScene* scene, bool game);
    MENU_RETURN GetReturn() const { return m_ret; }
    void SetFpsText();
    void SetStoryText();
    void StartSave();
    void IsSave();
    void InfoStart(ParentScene* scene);
    void AnswerStart();

    // Handlers bound in the scene data
    void OnClick(int no);
    void OnInfoClick();
    void OnAnswerBack();
    void OnAnswerTop();

    int Phase() const { return m_phase; }
    bool IsOpen() const;

private:
    void ShowIndicator(platform::SceneObject* on, platform::SceneObject* off, bool state);
    void ShowInfoPage(int page, bool show);
    void Leave(MENU_RETURN ret);
    void KetteiSe();
    void CancelSe();

    // Scene data
    platform::SceneObject* m_bg = nullptr;
    platform::SceneObject* m_bgmVolume = nullptr;
    platform::SceneObject* m_bgmVolumeNon = nullptr;
    platform::SceneObject* m_seVolume = nullptr;
    platform::SceneObject* m_seVolumeNon = nullptr;
    platform::SceneObject* m_answerBG = nullptr;
    std::vector<platform::SceneObject*> m_info;
    platform::Button* m_answerButton = nullptr;
    platform::Button* m_answerButton2 = nullptr;
    platform::Button* m_titleButton = nullptr;
    platform::TextLabel* m_storyText = nullptr;
    platform::TextLabel* m_fpsText = nullptr;
    std::vector<platform::TextLabel*> m_infoText;
    std::vector<platform::TextLabel*> m_changeText;

    // State: the settings as last opened or saved
    bool m_bgm = true;
    bool m_se = true;
    bool m_script = false;
    int m_fps = 0;
    MENU_RETURN m_ret = MENU_RETURN_NON;
    ParentScene* m_scene = nullptr;
    int m_phase = MENU_WAIT_PHASE;
};

}  // namespace tundra
