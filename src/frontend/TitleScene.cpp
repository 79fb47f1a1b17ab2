/*
 * Runs the title screen as a small phase machine that Update steps through m_phase. Start leaves
 * it at phase 1, StepStart opens the screen and moves to 10, and only there does ButtonClick
 * accept a press. The press is kept in m_btnNo while the screen fades in phase 100, with the
 * yes/no question of phase 200 before it when a begun game would be reset; StepLeave then reads
 * m_btnNo to choose where to go. The panels and the language switch work beside the phases, and
 * the clear code is put together from build settings and two save flags.
 */
#include "frontend/TitleScene.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "BuildSettings.h"
#include "foundation/GlobalData.h"
#include "frontend/Menu.h"
#include "frontend/WebLinks.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Quit.h"
#include "platform/ui/TextLabel.h"
#include "text/KovLanguage.h"

namespace tundra {
namespace {

// Entry n is the caption of m_btnText[n]. Entry 5 is empty so that the loop in ChangeSetLang
// passes over the language button, whose text depends on the language in force.
constexpr std::array<const char*, TitleScene::kBtnTextCount> kBtnCaptions = {
    "ST_TITLE005", "ST_TITLE006", "ST_TITLE003", "ST_TITLE009", "ST_TITLE007", "",
    "ST_TITLE010", "ST_TITLE100", "ST_TITLE101", "ST_TITLE102", "ST_TITLE103",
};

// The cast matters: isalnum is undefined for a negative value, which a non-ASCII byte has where
// char is signed.
bool IsCodePiece(std::string_view piece, size_t length) {
    return piece.size() == length &&
           std::all_of(piece.begin(), piece.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

}  // namespace

// Clear code

bool ClearCodePieces::IsValid() const {
    // Two equal alternatives would give the same code for both states of a flag, hence the
    // comparisons at the end.
    return IsCodePiece(prefix, 6) && IsCodePiece(clearOn, 3) && IsCodePiece(clearOff, 3) && IsCodePiece(spOn, 3) &&
           IsCodePiece(spOff, 3) && IsCodePiece(ending, 4) && clearOn != clearOff && spOn != spOff;
}

// With `clear` true and `sp` false the result is prefix, clearOn, spOff, ending: 6 + 3 + 3 + 4 =
// 16 characters.
std::string ClearCodePieces::Build(bool clear, bool sp) const {
    if (!IsValid()) return {};
    std::string code(prefix);
    code += clear ? clearOn : clearOff;
    code += sp ? spOn : spOff;
    code += ending;
    return code;
}

// The braces fill the struct by position, so this order must follow the field order. An on and an
// off piece swapped here would still compile and still pass IsValid.
ClearCodePieces ClearCodePieces::FromBuild() {
    return {BuildSettings::CLEAR_CODE_PREFIX, BuildSettings::CLEAR_CODE_CLEAR_ON, BuildSettings::CLEAR_CODE_CLEAR_OFF,
            BuildSettings::CLEAR_CODE_SP_ON,  BuildSettings::CLEAR_CODE_SP_OFF,   BuildSettings::CLEAR_CODE_ENDING};
}

// Scene

void TitleScene::Describe(platform::Schema& s) {
    s.Ref("m_menu", m_menu);
    s.Ref("m_langBtn", m_langBtn);
    s.Ref("m_otherMat", m_otherMat);
    s.Ref("m_omakeImg", m_omakeImg);
    s.Ref("m_accountBG", m_accountBG);
    s.Ref("m_clearCodeBtn", m_clearCodeBtn);
    s.Ref("m_codeText", m_codeText);
    s.RefList("m_otherText", m_otherText);
    s.RefList("m_otherNoText1", m_otherNoText1);
    s.RefList("m_otherNoText2", m_otherNoText2);
    s.RefList("m_btnText", m_btnText);
    s.Ref("m_anim", m_anim);

    // OnBack names OnCodeBackButton and OnOtherGameClose by these strings, so a rename has to be
    // made there as well.
    s.Handler("ButtonClick", &TitleScene::ButtonClick);
    s.Handler("MenuButtonClick", &TitleScene::MenuButtonClick);
    s.Handler("OnChangeLangClick", &TitleScene::OnChangeLangClick);
    s.Handler("OnOtherGameButton", &TitleScene::OnOtherGameButton);
    s.Handler("OnOtherGameClose", &TitleScene::OnOtherGameClose);
    s.Handler("OnBannerClick", &TitleScene::OnBannerClick);
    s.Handler("OnButtonDown", &TitleScene::OnButtonDown);
    s.Handler("OnButtonUp", &TitleScene::OnButtonUp);
    s.Handler("TwitterClick", &TitleScene::TwitterClick);
    s.Handler("OnCampainClick", &TitleScene::OnCampainClick);
    s.Handler("OnClearBtnClick", &TitleScene::OnClearBtnClick);
    s.Handler("OnCodeButton", &TitleScene::OnCodeButton);
    s.Handler("OnCodeBackButton", &TitleScene::OnCodeBackButton);
    s.Handler("OnClipBoard", &TitleScene::OnClipBoard);
    s.Handler("OnTitleStart", &TitleScene::OnTitleStart);
    s.Handler("LRButtonClick", &TitleScene::LRButtonClick);
}

void TitleScene::Start() {
    ParentScene::Start();
    const bool cleared = GlobalData::IsFlag(GlobalData::FLAG_ID_CLEAR);
    SetActive(m_accountBG, false);
    // A build without the campaign's code pieces has no code to offer.
    SetActive(m_clearCodeBtn, cleared && ClearCodePieces::FromBuild().IsValid());
    SetActive(m_omakeImg, cleared);
    ChangeSetLang();
    SetActive(m_langBtn, !IsJapaneseDevice());
    // Open until the first story has been played. StepStart looks at this state to decide whether
    // the title animation may run at once.
    SetActive(m_otherMat, !GlobalData::IsFlag(GlobalData::FLAG_ID_SCRIPT_001));
    // Phones have no way to quit from the title; a desktop title names its quit button otherwise.
    if (platform::Scene* scene = Object()->OwnerScene())
        SetActive(scene->Root()->FindDescendant("ExitButton"), false);
    m_animStart = false;
    m_phase = kStartPhase;
}

void TitleScene::Update(float) {
    switch (m_phase) {
        case kStartPhase: StepStart(); break;
        case TITLE_SCENE_EXIT_BO_WAIT_PHASE: StepLeave(); break;
        case TITLE_SCENE_RESET_CHECK_WAIT_PHASE: StepResetCheck(); break;
        default: break;  // 0 waits for OnTitleStart, 10 for buttons, 101 for the next scene
    }
}

void TitleScene::StepStart() {
    SetLoadingVisible(false);
    // Back from the game its music may still play; the title does not cut it off.
    if (!IsBGMPlay()) BGMPlay(BGM_TITLE);
    BWIn(kSceneFadeTime);
    // While the panel of other games covers the title the animation is held back; OnOtherGameClose
    // starts it instead.
    if (!m_otherMat || !m_otherMat->IsActiveSelf()) StartTitleAnim();
    MyBannerStart();
    m_phase = TITLE_SCENE_BUTTON_WAIT_PHASE;
}

// Polled until the fade to black has ended, so the scenes change behind a covered screen. New game
// and continue load the same scene: where an old record had to go, StepResetCheck has already
// reset it.
void TitleScene::StepLeave() {
    if (!IsBWOIEnd()) return;
    BannerStop();
    MyBannerStop();
    switch (m_btnNo) {
        case TITLE_BUTTON_NEW_GAME:
        case TITLE_BUTTON_CONTINUE:
            NextScene(GAME_MAIN_SCENE_ID);
            SetLoadingVisible(true);
            break;
        case TITLE_BUTTON_CREDIT:
            NextScene(CREDIT_SCENE_ID);
            SetLoadingVisible(true);
            break;
        case TITLE_BUTTON_QUIT: platform::RequestQuit(); break;
        default: break;
    }
    // Update has no case for this phase, so the scene change or the quit is requested once.
    m_phase = kLeavePhase;
}

// Answer 0 confirms the reset and 1 returns to the buttons; any other value keeps the phase, so
// the next frame asks again. m_btnNo still holds the new game for StepLeave.
void TitleScene::StepResetCheck() {
    switch (GetWindowSelectButton()) {
        case 0:
            // The fresh record is written by the game scene's first save.
            GlobalData::ResetSaveData();
            BlackOut(kSceneFadeTime);
            m_phase = TITLE_SCENE_EXIT_BO_WAIT_PHASE;
            break;
        case 1: m_phase = TITLE_SCENE_BUTTON_WAIT_PHASE; break;
        default: break;
    }
}

void TitleScene::ChangeSetLang() {
    // The logo spells the name in katakana; the caption under it gives it in Latin letters,
    // so every player sees it in both scripts and nobody sees it twice.
    SetText("TitleText", "ST_TITLE001");
    for (size_t i = 0; i < kBtnCaptions.size() && i < m_btnText.size(); ++i)
        if (*kBtnCaptions[i]) SetText(m_btnText[i], kBtnCaptions[i]);
    // The first label gets ST_TITLE013. Seven labels use up the ids to ST_TITLE019; an eighth
    // would take ST_TITLE020, the first id of the list below.
    for (size_t i = 0; i < m_otherText.size(); ++i) SetText(m_otherText[i], "ST_TITLE0" + std::to_string(i + 13));
    for (size_t i = 0; i < m_otherNoText1.size(); ++i) {
        const std::string id = "ST_TITLE0" + std::to_string(i + 20);
        SetText(m_otherNoText1[i], id);
        if (i < m_otherNoText2.size() && m_otherNoText2[i]) SetText(m_otherNoText2[i], id);
    }
    // The caption follows IsLangChange, the same test by which OnChangeLangClick picks its
    // direction, so it agrees with what the next press does.
    if (!IsJapaneseDevice() && size_t(kLangButtonText) < m_btnText.size())
        SetText(m_btnText[kLangButtonText], GlobalData::IsLangChange() ? "ST_TITLE012" : "ST_TITLE011");
}

// Asks for the original language and not the one in force, so choosing Japanese with the switch
// does not take the switch away.
bool TitleScene::IsJapaneseDevice() { return KovLanguage::GetOriginalLang() == KovLanguage::KOV_LANGUAGE_JA; }

// Handlers

void TitleScene::ButtonClick(int buttonNo) {
    // A press during a fade, or after another button has already moved the phase on, is dropped
    // without a sound.
    if (!IsBWOIEnd() || m_phase != TITLE_SCENE_BUTTON_WAIT_PHASE) return;
    KetteiSePlay();
    m_btnNo = buttonNo;
    // The game scene sets this flag at the end of story 1, so it tells that a game was begun.
    // Without it there is nothing to ask about and the fade starts at once.
    if (buttonNo == TITLE_BUTTON_NEW_GAME && GlobalData::IsFlag(GlobalData::FLAG_ID_SCRIPT_001)) {
        StartYNWindow(GlobalData::GetStringData("ST_TITLE008"));
        m_phase = TITLE_SCENE_RESET_CHECK_WAIT_PHASE;
        return;
    }
    m_phase = TITLE_SCENE_EXIT_BO_WAIT_PHASE;
    BlackOut(kSceneFadeTime);
}

void TitleScene::MenuButtonClick() {
    KetteiSePlay();
    if (m_menu) m_menu->MenuStart(this, false);
}

void TitleScene::OnChangeLangClick() {
    if (GlobalData::IsLangChange()) {
        GlobalData::ChangeLanguage(KovLanguage::KOV_LANGUAGE_NON);
        CancelSePlay();
    } else {
        GlobalData::ChangeLanguage(KovLanguage::KOV_LANGUAGE_JA);
        KetteiSePlay();
    }
    // Must follow ChangeLanguage, since the texts are fetched anew here; the options panel keeps
    // its own labels and is refreshed separately.
    ChangeSetLang();
    if (m_menu) m_menu->ChaneText();
}

void TitleScene::OnOtherGameButton() {
    SetActive(m_otherMat, true);
    KetteiSePlay();
}

void TitleScene::OnOtherGameClose() {
    SetActive(m_otherMat, false);
    CancelSePlay();
    // The panel can be opened again later with its button, but the animation is triggered only at
    // the first closing.
    if (!m_animStart) StartTitleAnim();
}

void TitleScene::OnBannerClick(int no) {
    KetteiSePlay();
    WebLinks::Open(WebLinks::StorePage(no));
}

void TitleScene::OnButtonDown(int no) { SetCaptionColour(no, kDownColour); }
void TitleScene::OnButtonUp(int no) { SetCaptionColour(no, platform::Color{}); }

void TitleScene::TwitterClick() {
    KetteiSePlay();
    WebLinks::Open(BuildSettings::NEWS_SITE);
}

void TitleScene::OnCampainClick() { WebLinks::Open(BuildSettings::CAMPAIGN_SITE); }
void TitleScene::OnClearBtnClick() { WebLinks::Open(BuildSettings::CLEAR_CODE_FORM); }

void TitleScene::OnCodeButton() {
    // Built at each press, so the code follows the flags of that moment.
    const std::string code = ClearCodePieces::FromBuild().Build(GlobalData::IsFlag(GlobalData::FLAG_ID_CLEAR),
                                                                GlobalData::IsFlag(GlobalData::FLAG_ID_SCRIPT_SP_002));
    if (code.empty()) return;  // the build carries no code
    if (m_codeText) m_codeText->SetText(code);
    SetActive(m_accountBG, true);
    KetteiSePlay();
}

void TitleScene::OnCodeBackButton() {
    SetActive(m_accountBG, false);
    CancelSePlay();
}

void TitleScene::OnClipBoard() {
    KetteiSePlay();
    if (m_codeText) platform::Clipboard::SetText(m_codeText->GetText());
}

void TitleScene::OnTitleStart() {
    // Start already leaves phase 0, so a call after it changes nothing and cannot run the opening
    // twice.
    if (m_phase == TITLE_SCENE_LOAD_WAIT_PHASE) m_phase = kStartPhase;
}

void TitleScene::LRButtonClick(bool) {}

bool TitleScene::OnBack() {
    platform::SceneObject* menu = m_menu ? m_menu->Object() : nullptr;
    // The order is that of precedence: the code panel, then the options (0 is their close button),
    // then the other games.
    const platform::BackButton rows[] = {
        {SceneRoot(), "OnCodeBackButton"},
        {menu, "OnClick", 0},
        {SceneRoot(), "OnOtherGameClose"},
    };
    return platform::PressFirstBackButton(rows);
}

// Helpers

void TitleScene::StartTitleAnim() {
    m_animStart = true;
    if (m_anim) m_anim->SetTrigger("Start");
}

void TitleScene::SetCaptionColour(int no, platform::Color colour) {
    // Numbers 1 and 2 tint their own caption; every other number tints caption 0.
    const size_t k = no == 2 ? 2 : no == 1 ? 1 : 0;
    if (k >= m_btnText.size() || !m_btnText[k]) return;
    colour.a = m_btnText[k]->GetColor().a;
    m_btnText[k]->SetColor(colour);
}

void TitleScene::SetActive(platform::SceneObject* o, bool active) {
    if (o) o->SetActive(active);
}

}  // namespace tundra
