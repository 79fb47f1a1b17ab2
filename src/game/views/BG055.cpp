/*
 * Opens shelf close-ups only during certain spans of the game, each bounded by flags or by the
 * playthrough. StartDraw shows m_sake by the same flag that opens the first span, so the two
 * appear together.
 */
#include "game/views/BG055.h"

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"

namespace tundra {

namespace {
using enum GlobalData::FLAG_ID;
constexpr int kLastShelfSpot = 3;
constexpr int kFirstShelfView = 56;
constexpr int kBackShelfView = 60;
}  // namespace

void BG055::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Ref("m_sake", m_sake);
    s.Ref("m_clear", m_clear);
}

void BG055::StartDraw() {
    ViewRules::Show(m_sake, GlobalData::IsFlag(FLAG_ID_BG006_SET_ITEM));
    ViewRules::Show(m_clear, ViewRules::IsPost());
    QuizBG::StartDraw();
}

void BG055::OnClick(int no) {
    if (no < 0) return;
    // Spots 0 to 3 become views 56 to 59, so spot 2 opens 58. Outside their span these spots do
    // nothing, and they never fall through to the back shelf.
    if (no <= kLastShelfSpot) {
        if (GlobalData::IsFlag(FLAG_ID_BG006_SET_ITEM) && !GlobalData::IsFlag(FLAG_ID_BG066_CLEAR))
            ViewRules::GoTo(*this, no + kFirstShelfView);
    } else if (ViewRules::IsPost() && !GlobalData::IsFlag(FLAG_ID_BG078_CLEAR)) {
        ViewRules::GoTo(*this, kBackShelfView);
    }
}

}  // namespace tundra
