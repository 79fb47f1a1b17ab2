#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "scene/ParentScene.h"

namespace platform {
class AnimationStateMachine;
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

class Menu;

// The pieces a clear code is made of: a fixed prefix, one of two three-character pieces
// for each of the two flags the campaign asks about, and a fixed ending.
struct ClearCodePieces {
    std::string_view prefix;    // 6 characters
    std::string_view clearOn;   // 3, when the game has been cleared
    std::string_view clearOff;  // 3
    std::string_view spOn;      // 3, when the story after the ending has been seen
    std::string_view spOff;     // 3
    std::string_view ending;    // 4

    // Letters and digits of the right lengths, each pair of alternatives different.
    bool IsValid() const;
    // The 16-character code for these flags; empty when the pieces are not valid.
    std::string Build(bool clear, bool sp) const;
    // The pieces the game was built with.
    static ClearCodePieces FromBuild();
};

// The title screen: new game (after asking, once a game was begun), continue, credits,
// options, quit; the language switch between the device language and Japanese; the panel
// of the maker's other games, open at the very first start with the title animation
// waiting for it; and, after the ending, a bonus picture and a clear code to copy.
class TitleScene : public ParentScene {
public:
    enum TITLE_SCENE_PHASE : int32_t {
        TITLE_SCENE_LOAD_WAIT_PHASE = 0,
        TITLE_SCENE_BUTTON_WAIT_PHASE = 10,
        TITLE_SCENE_EXIT_BO_WAIT_PHASE = 100,
        TITLE_SCENE_RESET_CHECK_WAIT_PHASE = 200,
    };
    static constexpr int kStartPhase = 1;
    static constexpr int kLeavePhase = 101;

    // The main buttons (3 is options, opened through MenuButtonClick).
    enum TITLE_BUTTON : int32_t {
        TITLE_BUTTON_NEW_GAME = 0,
        TITLE_BUTTON_CONTINUE = 1,
        TITLE_BUTTON_CREDIT = 2,
        TITLE_BUTTON_QUIT = 4,
    };
    static constexpr int kBtnTextCount = 11;
    static constexpr int kLangButtonText = 5;
    // Press feedback tint of a caption; its alpha is kept.
    static constexpr platform::Color kDownColour{207.f / 255.f, 1.f, 247.f / 255.f, 1.f};

    void Describe(platform::Schema& s) override;
    void Start() override;
    void Update(float dt) override;

    void ChangeSetLang();

    // Handlers bound in the scene data
    void ButtonClick(int buttonNo);
    void MenuButtonClick();
    void OnChangeLangClick();
    void OnOtherGameButton();
    void OnOtherGameClose();
    void OnBannerClick(int no);
    void OnButtonDown(int no);
    void OnButtonUp(int no);
    void TwitterClick();
    void OnCampainClick();
    void OnClearBtnClick();
    void OnCodeButton();
    void OnCodeBackButton();
    void OnClipBoard();
    void OnTitleStart();
    void LRButtonClick(bool left);
    bool OnBack() override;

    int Phase() const { return m_phase; }
    int ButtonNo() const { return m_btnNo; }
    bool IsAnimStarted() const { return m_animStart; }
    Menu* GetMenu() const { return m_menu; }
    // The device's own language is Japanese: the switch has nothing to offer.
    static bool IsJapaneseDevice();

private:
    void StepStart();
    void StepLeave();
    void StepResetCheck();
    void StartTitleAnim();
    void SetCaptionColour(int no, platform::Color colour);
    static void SetActive(platform::SceneObject* o, bool active);

    // Scene data
    Menu* m_menu = nullptr;
    platform::SceneObject* m_langBtn = nullptr;
    platform::SceneObject* m_otherMat = nullptr;
    platform::SceneObject* m_omakeImg = nullptr;
    platform::SceneObject* m_accountBG = nullptr;
    platform::SceneObject* m_clearCodeBtn = nullptr;
    platform::TextLabel* m_codeText = nullptr;
    std::vector<platform::TextLabel*> m_otherText;
    std::vector<platform::TextLabel*> m_otherNoText1;
    std::vector<platform::TextLabel*> m_otherNoText2;
    std::vector<platform::TextLabel*> m_btnText;
    platform::AnimationStateMachine* m_anim = nullptr;

    // State
    int m_phase = TITLE_SCENE_LOAD_WAIT_PHASE;
    int m_btnNo = 0;
    bool m_animStart = false;
};

}  // namespace tundra
