/*
 * Draws a wall whose spots answer only in the second playthrough, low numbers leading to close-ups
 * and higher ones to a web page. The visibility StartDraw gives m_ad is what OnClick later tests
 * before opening that page.
 */
#include "game/views/BG038.h"

#include "BuildSettings.h"
#include "frontend/WebLinks.h"
#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"
#include "text/KovLanguage.h"

namespace tundra {

namespace {
constexpr int kLastCloseUpSpot = 3;
constexpr int kFirstCloseUpView = 39;
}  // namespace

void BG038::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Ref("m_clear", m_clear);
    s.Ref("m_ad", m_ad);
}

void BG038::StartDraw() {
    ViewRules::Show(m_clear, ViewRules::IsPost());
    ViewRules::Show(m_ad, KovLanguage::GetLang() == KovLanguage::KOV_LANGUAGE_JA);
    QuizBG::StartDraw();
}

void BG038::OnClick(int no) {
    if (!ViewRules::IsPost() || no < 0) return;
    if (no <= kLastCloseUpSpot) {
        // Spots 0 to 3 become views 39 to 42, so spot 2 opens 41; the close-up views must stay
        // consecutive.
        ViewRules::GoTo(*this, no + kFirstCloseUpView);
        return;
    }
    // A hidden poster stops the test before Open is called, and Kettei plays only when Open
    // reports success.
    if (ViewRules::IsShown(m_ad) && WebLinks::Open(BuildSettings::ROOM_AD_SITE)) ViewRules::Kettei(*this);
}

}  // namespace tundra
