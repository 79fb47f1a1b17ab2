/*
 * Lets the pen be used on a poster and keeps the outcome in one flag. StartDraw reads that flag to
 * draw the poster and caption as finished, while OnClick passes it to the item use that starts the
 * clip.
 */
#include "game/views/BG053.h"

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"
#include "platform/ui/TextLabel.h"

namespace tundra {

namespace {
constexpr int kResetView = 71;
constexpr int kWrongItemMessage = 109;
constexpr const char* kCaption = "ST_INFO_110";
}  // namespace

void BG053::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Ref("m_poster", m_poster);
    s.Ref("m_text", m_text);
    s.Ref("m_bg", m_bg);
    s.Handler("OnAnimEvent", &BG053::OnAnimEvent);
}

void BG053::StartDraw() {
    QuizBG::StartDraw();
    // The caption is filled in before the flag is tested, so it has its words even while the
    // poster is still unwritten.
    if (m_text) ParentScene::SetText(m_text, kCaption);
    if (GlobalData::IsFlag(GlobalData::FLAG_ID_BG053_SET_ITEM)) {
        SetDrawObject(m_poster);
        SetDrawObject(m_text);
    }
}

void BG053::OnAnimEvent() { ViewRules::PlaySe(*this, GLOBAL_SE_PEN_NO); }

void BG053::OnClick(int no) {
    // A spot other than 0 skips the item use altogether. A result of -1 is the only one that ends
    // the tap without a Kettei.
    if (no == 0 && ClickUseItemChangeMap(GameMainScene::ITEM_ID_PEN, GlobalData::FLAG_ID_BG053_SET_ITEM, 0,
                                         kWrongItemMessage, GLOBAL_SE_NON_NO,
                                         ViewRules::RoomOf(m_bg, *this, kResetView), "Start") == -1)
        return;
    ViewRules::Kettei(*this);
}

}  // namespace tundra
