/*
 * Answers taps and entries for the views by reading the global flags and passing the outcome on to
 * the scene. No state is held here: what is shown or still open is worked out from the flags at
 * each call, so a picture follows a changed flag once its Show function is called again.
 */
#include "game/views/ViewRules.h"

#include <memory>

#include "game/GameMainScene.h"
#include "game/QuizBG.h"
#include "game/QuizData.h"
#include "platform/core/SceneObject.h"

namespace tundra::ViewRules {

namespace {
constexpr int kKeyholeMessage = 117;
}

bool FlagList::AllSet() const {
    // Without this test the loop would fall through to true and a rule without flags would count
    // as finished. Spot(5, 62) has an empty list, so its view stays reachable on each tap.
    if (m_count == 0) return false;
    for (int i = 0; i < m_count; ++i)
        if (!GlobalData::IsFlag(m_flags[size_t(i)])) return false;
    return true;
}

bool IsPost() { return GlobalData::IsFlag(GlobalData::FLAG_ID_CLEAR); }

void Show(platform::SceneObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

bool IsShown(const platform::SceneObject* obj) { return obj && obj->IsActiveSelf(); }

void ShowIndicators(const std::vector<platform::SceneObject*>& q, std::span<const FLAG_ID> flags) {
    for (size_t i = 0; i < q.size() && i < flags.size(); ++i) Show(q[i], !GlobalData::IsFlag(flags[i]));
}

bool FollowSpot(QuizBG& view, std::span<const SpotRule> rules, int no) {
    for (const SpotRule& rule : rules) {
        // The first row with the spot's number settles the tap; a later row for the same number is
        // not reached.
        if (rule.spot != no) continue;
        const bool post = IsPost();
        const int target = post ? rule.postView : rule.preView;
        const bool done = post ? rule.postDone.AllSet() : rule.preDone.AllSet();
        if (target != 0 && !done) GoTo(view, target);
        // True even when no view was opened, so the caller can tell a finished spot from one
        // without a row.
        return true;
    }
    return false;
}

void GoTo(QuizBG& view, int no) {
    GameMainScene* scene = view.Scene();
    if (!scene) return;
    scene->ChangeBG(no);
    scene->KetteiSePlay();
}

void Kettei(QuizBG& view) {
    if (view.Scene()) view.Scene()->KetteiSePlay();
}

void PlaySe(QuizBG& view, GLOBAL_SE_DEFINE se) {
    if (view.Scene()) view.Scene()->SEPlay(se);
}

void ShowEntrancePieces(platform::SceneObject* kanban, platform::SceneObject* poster, platform::SceneObject* kase) {
    Show(kanban, GlobalData::IsFlag(GlobalData::FLAG_ID_BG004_SET_ITEM));
    Show(poster, GlobalData::IsFlag(GlobalData::FLAG_ID_BG010_SET_ITEM));
    Show(kase, GlobalData::IsFlag(GlobalData::FLAG_ID_BG006_SET_ITEM));
}

void ShowCard(platform::SceneObject* card, FLAG_ID taken) { Show(card, IsPost() && !GlobalData::IsFlag(taken)); }

void TakeCard(QuizBG& view, FLAG_ID taken, platform::SceneObject* card) {
    if (!IsPost() || GlobalData::IsFlag(taken)) return;
    QuizBG::HikidashiData::GetItem(view.Scene(), taken, card, GameMainScene::ITEM_ID_CARD, 0);
    Kettei(view);
}

void PostSurprise(QuizBG& view, GLOBAL_SE_DEFINE se) {
    if (!IsPost()) return;
    view.StartAnimTrigger("Start");
    PlaySe(view, se);
}

QuizBG* RoomOf(QuizBG* named, const QuizBG& view, int no) {
    if (named) return named;
    GameMainScene* scene = view.Scene();
    // Null when the view has no scene or the scene has no switcher.
    return scene && scene->Quiz() ? scene->Quiz()->GetBG(no) : nullptr;
}

void PlaceItem(QuizBG& view, const char* trigger, int item, FLAG_ID flag, QuizBG* reset) {
    if (view.Scene()) view.Scene()->ClickNG(true);
    view.StartUseItem(std::make_unique<QuizBG::UseItem>(trigger, item, flag, 0, reset, 0.5f, true));
}

void OpenOnEntry(QuizBG& view, const char* trigger, FLAG_ID flag, QuizBG* reset) {
    PlaceItem(view, trigger, 0, flag, reset);
}

void UseKey(QuizBG& view, int key, FLAG_ID flag, int door) {
    // A result of 0 is the one case that gets the decision sound from here.
    if (view.ClickUseItemChangeMap(key, flag, door, kKeyholeMessage, GLOBAL_SE_KEY_NO, nullptr, "Start") == 0)
        Kettei(view);
}

}  // namespace tundra::ViewRules
