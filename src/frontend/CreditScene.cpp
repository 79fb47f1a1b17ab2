/*
 * Shows the credits list and leads back to the title. Start requests the credits file, and Update
 * both polls for it and steps the phases from fade-in through waiting for the back button to
 * fade-out. When the file arrives it is parsed into m_entries, one row is built for each entry,
 * and the rows are wired so that a tap comes back to OnLinkClick with the entry's index.
 */
#include "frontend/CreditScene.h"

#include <string>

#include "frontend/CreditListTouchEvent.h"
#include "frontend/WebLinks.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"
#include "platform/json/Json.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLabel.h"

namespace tundra {
namespace {

constexpr float kEntryWidth = 476;
const platform::Color kPlateColour = platform::Color::FromRgba8(0x24, 0x33, 0x5c);
const platform::Color kNameColour = platform::Color::FromRgba8(0xf1, 0xf5, 0xf9);
const platform::Color kDetailColour = platform::Color::FromRgba8(0xa9, 0xc4, 0xe8);

// Adds one left-aligned, single-line label as a child of parent. The box is 36 narrower than the
// row, which leaves 18 at each side when centred, and 12 taller than the font size.
platform::TextLabel* AddLabel(platform::SceneObject* parent, const char* name, float y, int size, bool bold,
                              platform::Color colour, std::string text) {
    platform::SceneObject* o = parent->CreateChild(name);
    o->Local().position = {0, y};
    o->Local().size = {kEntryWidth - 36, float(size) + 12};
    auto* label = o->AddComponent<platform::TextLabel>();
    label->SetFontSize(size);
    label->SetBold(bold);
    label->SetColor(colour);
    label->SetWrap(false);
    platform::Alignment left;
    platform::Alignment::Parse("left", left);
    label->SetAlignment(left);
    label->SetText(std::move(text));
    return label;
}

}  // namespace

void CreditScene::Describe(platform::Schema& s) {
    s.Ref("m_mainScroll", m_mainScroll);
    s.RefList("m_changeText", m_changeText);
    s.Handler("OnLinkClick", &CreditScene::OnLinkClick);
    s.Handler("OnBackClick", &CreditScene::OnBackClick);
}

void CreditScene::Start() {
    ParentScene::Start();
    m_creditsHandle = platform::AssetLoader::Instance().LoadTextAsync(kCreditsAddress);
    // Label numbers start at 1, so m_changeText[0] takes ST_CREDIT001. The order of the list in
    // the scene data therefore decides which text each label shows.
    for (size_t i = 0; i < m_changeText.size(); ++i) SetText(m_changeText[i], "ST_CREDIT00" + std::to_string(i + 1));
    m_phase = CREDIT_SCENE_BI_WAIT_PHASE;
    SetLoadingVisible(false);
    BWIn(kSceneFadeTime);
}

void CreditScene::Update(float) {
    // Runs before the phase switch and in every phase, so the list is picked up whether the file
    // arrives during a fade or later.
    TakeCredits();
    switch (m_phase) {
        case CREDIT_SCENE_BI_WAIT_PHASE:
            if (IsBWOIEnd()) m_phase = CREDIT_SCENE_BUTTON_WAIT_PHASE;
            break;
        case CREDIT_SCENE_BUTTON_WAIT_PHASE:
            // OnBackClick only sets the flag; the fade starts here, on the next update in this
            // phase.
            if (!m_backClick) break;
            BlackOut(kSceneFadeTime);
            m_phase = CREDIT_SCENE_EXIT_BO_WAIT_PHASE;
            break;
        case CREDIT_SCENE_EXIT_BO_WAIT_PHASE:
            // Asked again each frame until the title replaces this scene, which is harmless.
            if (IsBWOIEnd()) NextScene(TITLE_SCENE_ID);
            break;
        default: break;
    }
}

void CreditScene::OnLinkClick(int no) {
    KetteiSePlay();
    // The sound has already played by now, so a tap with an unknown number, such as the -1 of an
    // unwired row, is heard but opens nothing.
    if (no < 0 || no >= int(m_entries.size())) return;
    WebLinks::Open(m_entries[size_t(no)].url);
}

// Sends the system's back action through the same handler as the on-screen button, so the phase
// check in OnBackClick covers both.
bool CreditScene::OnBack() {
    const platform::BackButton rows[] = {{SceneRoot(), "OnBackClick"}};
    return platform::PressFirstBackButton(rows);
}

void CreditScene::OnBackClick() {
    // Ignores presses during either fade. A press during the fade-in is dropped, not remembered
    // for later.
    if (m_phase != CREDIT_SCENE_BUTTON_WAIT_PHASE) return;
    KetteiSePlay();
    m_backClick = true;
}

// A parse error and a missing or mistyped list end in the same check: both leave no array, and the
// parser's message is added to the log line when there is one.
std::vector<CreditEntry> CreditScene::ParseCredits(const std::string& text) {
    std::string error;
    const platform::Json doc = platform::Json::Parse(text, &error);
    const platform::Json list = doc.Get("credits");
    if (!list.IsArray()) {
        platform::Log::Error("CREDIT", "credits file has no \"credits\" list" + (error.empty() ? "" : ": " + error));
        return {};
    }
    std::vector<CreditEntry> entries;
    for (size_t i = 0; i < list.Size(); ++i) {
        const platform::Json e = list.At(i);
        CreditEntry entry{e.GetString("name"), e.GetString("licence"), e.GetString("url")};
        if (entry.name.empty()) {
            platform::Log::Warn("CREDIT", "credits entry " + std::to_string(i) + " has no name and is left out");
            // The number logged is the position in the file. Later entries move up one place in
            // the result, so on-screen numbers can differ from file positions after a skip.
            continue;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Reads the list once the file has arrived; the list may appear during the fade-in.
void CreditScene::TakeCredits() {
    // The handle is reset once the result is taken, so this test also ensures that the list is
    // built just once.
    if (!m_creditsHandle || !m_creditsHandle->IsDone()) return;
    if (m_creditsHandle->Succeeded())
        m_entries = ParseCredits(m_creditsHandle->Text());
    else
        platform::Log::Error("CREDIT", "credits file missing: " + m_creditsHandle->Error());
    platform::AssetLoader::Instance().Release(m_creditsHandle);
    m_creditsHandle.reset();
    // Also runs after a failed load, with no entries and so no rows. WireEntries must come second
    // because it numbers the touch receivers that BuildList collects.
    BuildList();
    WireEntries();
}

void CreditScene::BuildList() {
    platform::SceneObject* content = m_mainScroll ? m_mainScroll->Content() : nullptr;
    if (!content) return;
    const float step = kEntryHeight + kEntryGap;
    // One gap above the first row and one below each row: three entries give 12 + 3 * 124 = 384.
    const float height = kEntryGap + step * float(m_entries.size());
    content->Local().size.y = height;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const CreditEntry& e = m_entries[i];
        platform::SceneObject* row = content->CreateChild("Entry" + std::to_string(i));
        row->Local().size = {kEntryWidth, kEntryHeight};
        // Positions count from the centre of the content. With three entries the first row sits at
        // 192 - 12 - 56 = 124, the next at 0 and the last at -124.
        row->Local().position = {0, height / 2 - kEntryGap - kEntryHeight / 2 - step * float(i)};
        row->AddComponent<platform::Image>()->SetColor(kPlateColour);
        // Pushed in the order of m_entries, so an index into this list is also the index of the
        // entry.
        m_touchEvent.push_back(row->AddComponent<CreditListTouchEvent>());
        AddLabel(row, "Name", 24, 28, true, kNameColour, e.name);
        AddLabel(row, "Licence", -10, 20, false, kDetailColour, e.licence);
        AddLabel(row, "Url", -36, 18, false, kDetailColour, e.url);
    }
    // Comes after the content has its new height, since a normalized position is relative to the
    // scrollable range.
    m_mainScroll->SetVerticalNormalizedPosition(1);
}

void CreditScene::WireEntries() {
    for (size_t i = 0; i < m_touchEvent.size(); ++i) {
        if (!m_touchEvent[i]) continue;
        m_touchEvent[i]->SetCreditScene(this);
        // This index is what OnLinkClick later uses to look up the address in m_entries.
        m_touchEvent[i]->SetNo(int(i));
        m_touchEvent[i]->SetScrollRect(m_mainScroll);
    }
}

}  // namespace tundra
