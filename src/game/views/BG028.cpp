/*
 * Runs two machines and a card from global flags, which StartDraw reads afresh on entry. It draws
 * or starts each machine through DrawMachine, then sees to the card; OnClick sends machine taps
 * through OnMachineSpot and hands over the card itself. FLAG_ID_BG028_CLEAR_CARD ties the two
 * together: it lets the card be taken and closes the machines in the second playthrough.
 */
#include "game/views/BG028.h"

#include "game/views/ViewRules.h"
#include "platform/core/Schema.h"
#include "platform/core/SceneObject.h"

namespace tundra {

namespace {
using enum GlobalData::FLAG_ID;

constexpr int kResetView = 64;
constexpr int kCardSpot = 2;
}  // namespace

void BG028::Describe(platform::Schema& s) {
    QuizBG::Describe(s);
    s.Ref("m_game1", m_game1);
    s.Ref("m_game2", m_game2);
    s.Ref("m_card", m_card);
    s.Ref("m_bg", m_bg);
}

void BG028::StartDraw() {
    QuizBG::StartDraw();
    DrawMachine(FLAG_ID_BG028_CLEAR_LEFT, m_game1, FLAG_ID_BG029_SET_ITEM, "Start1");
    DrawMachine(FLAG_ID_BG028_CLEAR_RIGHT, m_game2, FLAG_ID_BG030_SET_ITEM, "Start2");
    const bool cardOut = GlobalData::IsFlag(FLAG_ID_BG028_CLEAR_CARD);
    // Two flags give the card three states: still inside, out, and taken. Only a card that is out
    // and not yet taken is moved.
    if (cardOut && !GlobalData::IsFlag(FLAG_ID_BG028_ITEM)) {
        // Replaces y alone and keeps the x the card already has.
        if (m_card) m_card->SetPosition({m_card->Position().x, kCardOutY});
    } else if (!cardOut && GlobalData::IsFlag(FLAG_ID_BG086_CLEAR)) {
        ViewRules::OpenOnEntry(*this, "Start3", FLAG_ID_BG028_CLEAR_CARD);
    }
}

// A coin just put in (views 29 and 30 leave the blocker up) starts the machine.
void BG028::DrawMachine(FLAG_ID cleared, platform::SceneObject* game, FLAG_ID coin, const char* trigger) {
    // The cleared flag goes first, so a machine that has run is drawn as it stands and not started
    // again by its coin flag.
    if (GlobalData::IsFlag(cleared)) SetDrawObject(game);
    else if (GlobalData::IsFlag(coin)) ViewRules::OpenOnEntry(*this, trigger, cleared, ViewRules::RoomOf(m_bg, *this, kResetView));
}

void BG028::OnClick(int no) {
    switch (no) {
        case 0: OnMachineSpot(FLAG_ID_BG028_CLEAR_LEFT, 29, 84, 86); break;
        case 1: OnMachineSpot(FLAG_ID_BG028_CLEAR_RIGHT, 30, 85, 87); break;
        case kCardSpot:
            // The same test as in StartDraw; when it fails, the tap passes without even a Kettei.
            if (GlobalData::IsFlag(FLAG_ID_BG028_CLEAR_CARD) && !GlobalData::IsFlag(FLAG_ID_BG028_ITEM)) {
                HikidashiData::GetItem(m_scene, FLAG_ID_BG028_ITEM, m_card, GameMainScene::ITEM_ID_CARD, 0);
                ViewRules::Kettei(*this);
            }
            break;
        default: ViewRules::Kettei(*this); break;
    }
}

// Picks the target by stage: the coin view until the machine is cleared, then preView, or postView
// in the second playthrough. The left machine thus leads to 29, then 84 or 86. Once the card is
// out, a second-playthrough tap on a cleared machine does nothing.
void BG028::OnMachineSpot(FLAG_ID cleared, int coinView, int preView, int postView) {
    if (!GlobalData::IsFlag(cleared)) {
        ViewRules::GoTo(*this, coinView);
        return;
    }
    if (!ViewRules::IsPost()) ViewRules::GoTo(*this, preView);
    else if (!GlobalData::IsFlag(FLAG_ID_BG028_CLEAR_CARD)) ViewRules::GoTo(*this, postView);
}

}  // namespace tundra
