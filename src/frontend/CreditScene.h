#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/ParentScene.h"

namespace platform {
class AssetHandle;
class ScrollView;
class TextLabel;
}  // namespace platform

namespace tundra {

class CreditListTouchEvent;

// One credited font, library or tool, as the credits file lists it.
struct CreditEntry {
    std::string name;
    std::string licence;
    std::string url;
};

// The credits: a list of what the game is made with, read from the credits file (asset
// "credits"), dragged from any point, each entry opening its project's site; the back
// button returns to the title.
class CreditScene : public ParentScene {
public:
    enum CREDIT_SCENE_PHASE : int32_t {
        CREDIT_SCENE_BI_WAIT_PHASE = 0,
        CREDIT_SCENE_BUTTON_WAIT_PHASE = 10,
        CREDIT_SCENE_EXIT_BO_WAIT_PHASE = 100,
    };
    static constexpr const char* kCreditsAddress = "credits";
    static constexpr float kEntryHeight = 112;
    static constexpr float kEntryGap = 12;

    void Describe(platform::Schema& s) override;
    void Start() override;
    void Update(float dt) override;

    // Opens the site of entry `no`; a number with no entry opens nothing.
    void OnLinkClick(int no);
    void OnBackClick();
    bool OnBack() override;

    int Phase() const { return m_phase; }
    const std::vector<CreditEntry>& Entries() const { return m_entries; }
    const std::vector<CreditListTouchEvent*>& TouchEvents() const { return m_touchEvent; }
    // The entries of a credits file; none (and one log line) for a malformed file.
    static std::vector<CreditEntry> ParseCredits(const std::string& text);

private:
    void TakeCredits();
    void BuildList();
    void WireEntries();

    // Scene data
    platform::ScrollView* m_mainScroll = nullptr;
    std::vector<platform::TextLabel*> m_changeText;

    // State
    int m_phase = CREDIT_SCENE_BI_WAIT_PHASE;
    bool m_backClick = false;
    std::vector<CreditListTouchEvent*> m_touchEvent;
    std::vector<CreditEntry> m_entries;
    std::shared_ptr<platform::AssetHandle> m_creditsHandle;
};

}  // namespace tundra
