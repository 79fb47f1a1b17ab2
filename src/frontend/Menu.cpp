/*
 * Runs the options menu, its paged information screens and the answer panel on behalf of the scene
 * that opened it. MenuStart notes the current settings and shows the panel; OnClick changes
 * GlobalData directly and refreshes what is shown. Leaving compares the settings with those noted
 * and asks the scene to save if they differ. While information pages are open, m_phase holds the
 * page number and the menu's own buttons are ignored.
 */
#include "frontend/Menu.h"

#include <array>
#include <string>

#include "BuildSettings.h"
#include "foundation/GlobalData.h"
#include "frontend/WebLinks.h"
#include "game/GameMainScene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "scene/ParentScene.h"

namespace tundra {
namespace {

// Matched by position with m_changeText, so the order here must follow the order of the labels in
// the scene data.
constexpr std::array<const char*, Menu::kChangeTextCount> kCaptions = {
    "ST_MENU007", "ST_MENU008", "ST_MENU009", "ST_MAIN009", "ST_MENU014", "ST_MENU020",
    "ST_MENU021", "ST_MENU025", "ST_MENU032", "ST_MENU033", "ST_MENU041", "ST_MENU042",
};

void SetUsable(platform::Button* button, bool usable) {
    if (button) button->SetInteractable(usable);
}

// Gives null for a null scene or one that is not the game, which lets callers skip the steps that
// belong to the game alone.
GameMainScene* AsGame(ParentScene* scene) { return dynamic_cast<GameMainScene*>(scene); }

}  // namespace

void Menu::Describe(platform::Schema& s) {
    s.Ref("m_bg", m_bg);
    s.Ref("m_bgmVolume", m_bgmVolume);
    s.Ref("m_bgmVolumeNon", m_bgmVolumeNon);
    s.Ref("m_seVolume", m_seVolume);
    s.Ref("m_seVolumeNon", m_seVolumeNon);
    s.Ref("m_answerBG", m_answerBG);
    s.RefList("m_info", m_info);
    s.Ref("m_answerButton", m_answerButton);
    s.Ref("m_answerButton2", m_answerButton2);
    s.Ref("m_titleButton", m_titleButton);
    s.Ref("m_storyText", m_storyText);
    s.Ref("m_fpsText", m_fpsText);
    s.RefList("m_infoText", m_infoText);
    s.RefList("m_changeText", m_changeText);

    s.Handler("OnClick", &Menu::OnClick);
    s.Handler("OnInfoClick", &Menu::OnInfoClick);
    s.Handler("OnAnswerBack", &Menu::OnAnswerBack);
    s.Handler("OnAnswerTop", &Menu::OnAnswerTop);
}

void Menu::Start() {
    ChaneText();
    for (size_t i = 0; i < m_info.size(); ++i) ShowInfoPage(int(i), false);
}

// Sets every text again from its id, so it can be called after Start as well, for example when the
// language has changed.
void Menu::ChaneText() {
    for (size_t i = 0; i < kCaptions.size() && i < m_changeText.size(); ++i)
        ParentScene::SetText(m_changeText[i], kCaptions[i]);
    for (size_t i = 0; i < m_infoText.size(); ++i) {
        // The last page has a fixed id, and the ones before it count up from ST_MENU011. With four
        // pages the ids end in 011, 012, 013 and 019.
        const bool last = i + 1 == m_infoText.size();
        ParentScene::SetText(m_infoText[i], last ? "ST_MENU019" : "ST_MENU0" + std::to_string(i + 11));
    }
    SetFpsText();
    SetStoryText();
}

// The m_bgm, m_se, m_fps and m_script values taken here are the baseline that IsSave compares with
// when the menu is left.
void Menu::MenuStart(ParentScene* scene, bool game) {
    m_ret = MENU_RETURN_NON;
    m_scene = scene;
    const bool cleared = GlobalData::IsFlag(GlobalData::FLAG_ID_CLEAR);
    // The clear flag chooses between the two answer buttons, so at most one is usable, and neither
    // is outside the game.
    SetUsable(m_answerButton, game && !cleared);
    SetUsable(m_answerButton2, game && cleared);
    SetUsable(m_titleButton, game);
    m_bgm = GlobalData::GetBGM();
    ShowIndicator(m_bgmVolume, m_bgmVolumeNon, m_bgm);
    m_se = GlobalData::GetSE();
    ShowIndicator(m_seVolume, m_seVolumeNon, m_se);
    m_script = GlobalData::IsScriptSkip();
    m_fps = GlobalData::GetFps();
    SetFpsText();
    SetStoryText();
    if (m_bg) m_bg->SetActive(true);
}

bool Menu::IsOpen() const { return m_bg && m_bg->IsActiveSelf(); }

void Menu::SetFpsText() {
    // The id is the frame-rate index plus 15: index 0 shows ST_MENU015 and index 1 shows
    // ST_MENU016.
    ParentScene::SetText(m_fpsText, "ST_MENU0" + std::to_string(GlobalData::GetFps() + 15));
}

void Menu::SetStoryText() { ParentScene::SetText(m_storyText, GlobalData::IsScriptSkip() ? "ST_MENU027" : "ST_MENU026"); }

void Menu::StartSave() {
    if (m_scene) m_scene->StartSaveData();
    // Moves the baseline to what was just saved, so a second IsSave without further changes does
    // not save again.
    m_bgm = GlobalData::GetBGM();
    m_se = GlobalData::GetSE();
    m_fps = GlobalData::GetFps();
    m_script = GlobalData::IsScriptSkip();
}

// Saves only if a setting differs from the baseline, despite its name. A switch turned off and on
// again before leaving causes no write.
void Menu::IsSave() {
    if (GlobalData::GetBGM() != m_bgm || GlobalData::GetSE() != m_se || GlobalData::GetFps() != m_fps ||
        GlobalData::IsScriptSkip() != m_script)
        StartSave();
}

void Menu::InfoStart(ParentScene* scene) {
    m_phase = MENU_INFO_WAIT_PHASE;
    m_scene = scene;
    ShowInfoPage(0, true);
}

void Menu::OnInfoClick() {
    const int pages = int(m_info.size());
    // The open page is m_phase - MENU_INFO_WAIT_PHASE; a click outside that range has no page to
    // turn.
    if (m_phase < MENU_INFO_WAIT_PHASE || m_phase >= MENU_INFO_WAIT_PHASE + pages) return;
    KetteiSe();
    ShowInfoPage(m_phase - MENU_INFO_WAIT_PHASE, false);
    ++m_phase;
    // With three pages, the third click brings the difference to 3, which is no longer below the
    // page count, so the menu takes clicks again.
    if (m_phase - MENU_INFO_WAIT_PHASE < pages)
        ShowInfoPage(m_phase - MENU_INFO_WAIT_PHASE, true);
    else
        m_phase = MENU_WAIT_PHASE;
}

void Menu::AnswerStart() {
    if (m_answerBG) m_answerBG->SetActive(true);
    // From a scene other than the game only the panel is shown.
    if (GameMainScene* game = AsGame(m_scene)) game->AnswerStart();
}

void Menu::OnAnswerBack() {
    CancelSe();
    if (m_answerBG) m_answerBG->SetActive(false);
}

void Menu::OnAnswerTop() { KetteiSe(); }

void Menu::OnClick(int no) {
    // Blocks the menu while information pages are open, because InfoStart has moved the phase on.
    if (m_phase != MENU_WAIT_PHASE) return;
    switch (no) {
        case MENU_BUTTON_CLOSE:
            CancelSe();
            // Saves the changes and hides the panel before the scene is told that the menu has
            // ended.
            Leave(MENU_RETURN_RETURN);
            if (m_scene) m_scene->MenuEnd();
            break;
        case MENU_BUTTON_NEWS:
            KetteiSe();
            WebLinks::Open(BuildSettings::MAKER_SITE);
            break;
        case MENU_BUTTON_INFO:
            KetteiSe();
            InfoStart(m_scene);
            break;
        case MENU_BUTTON_BGM:
            // The setting is flipped first; the indicator and the volume are then both read back
            // from GlobalData, so they cannot disagree with it.
            GlobalData::SetBGM(!GlobalData::GetBGM());
            ShowIndicator(m_bgmVolume, m_bgmVolumeNon, GlobalData::GetBGM());
            if (m_scene) m_scene->SetBGMVolume(GlobalData::GetBGM() ? 1.f : 0.f);
            KetteiSe();
            break;
        case MENU_BUTTON_SE:
            GlobalData::SetSE(!GlobalData::GetSE());
            ShowIndicator(m_seVolume, m_seVolumeNon, GlobalData::GetSE());
            if (m_scene) m_scene->SetSEVolume(GlobalData::GetSE() ? 1.f : 0.f);
            KetteiSe();  // heard only when effects are now on
            break;
        case MENU_BUTTON_TITLE:
            // Comes before ToTitle so that changed settings are handed to a save before the game
            // starts to leave.
            Leave(MENU_RETURN_TITLE);
            if (GameMainScene* game = AsGame(m_scene)) game->ToTitle();
            break;
        case MENU_BUTTON_FPS: {
            // Steps to the next index and wraps to 0 after kFpsCount - 1.
            const int next = (GlobalData::GetFps() + 1) % kFpsCount;
            if (m_scene) m_scene->SetFps(next);
            else GlobalData::SetFps(next);
            // Must follow the change, since the label is worked out from the value in GlobalData.
            SetFpsText();
            KetteiSe();
            break;
        }
        case MENU_BUTTON_ANSWER:
        // Both answer buttons lead to the same panel; they differ only in when MenuStart makes
        // them usable.
        case MENU_BUTTON_ANSWER2:
            KetteiSe();
            AnswerStart();
            break;
        case MENU_BUTTON_STORY:
            GlobalData::SetScriptSkipFlag(!GlobalData::IsScriptSkip());
            SetStoryText();
            KetteiSe();
            break;
        default:
            break;
    }
}

// The shared way out for closing and for returning to the title; the result stays in m_ret until
// the next MenuStart resets it.
void Menu::Leave(MENU_RETURN ret) {
    IsSave();
    m_ret = ret;
    if (m_bg) m_bg->SetActive(false);
}

// Shows one of the pair and hides the other; either may be absent from the scene data.
void Menu::ShowIndicator(platform::SceneObject* on, platform::SceneObject* off, bool state) {
    if (on) on->SetActive(state);
    if (off) off->SetActive(!state);
}

void Menu::ShowInfoPage(int page, bool show) {
    // Tolerates page numbers outside the list and empty slots in it, so callers need not check
    // first.
    if (page < 0 || page >= int(m_info.size()) || !m_info[size_t(page)]) return;
    m_info[size_t(page)]->SetActive(show);
}

void Menu::KetteiSe() {
    if (m_scene) m_scene->KetteiSePlay();
}

void Menu::CancelSe() {
    if (m_scene) m_scene->CancelSePlay();
}

}  // namespace tundra
